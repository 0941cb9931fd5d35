#include "confighost/ExpatNames.h"

#include "confighost/NameShape.h"
#include "platform/Utf.h"

namespace confighost {

std::u16string_view ExpatNames::ToUtf16(std::string_view reported) {
    Entry& entry = entries_[NameShapeSlot<SlotBits>(reported)];
    if (entry.reported == reported) return entry.utf16;
    entry.reported = reported;
    std::string storage;
    const std::string_view name = QualifiedName(reported, storage);
    entry.utf16.resize(name.size());
    if (!win::WidenAscii(name, entry.utf16.data())) entry.utf16 = win::Utf8ToUtf16(name);
    return entry.utf16;
}

std::string_view QualifiedName(std::string_view reported, std::string& storage) {
    const std::size_t afterNamespace = reported.find(NamespaceSeparator);
    if (afterNamespace == std::string_view::npos) return reported;
    const std::string_view local = reported.substr(afterNamespace + 1);
    const std::size_t afterLocal = local.find(NamespaceSeparator);
    if (afterLocal == std::string_view::npos) return local;
    storage.assign(local.substr(afterLocal + 1));
    storage += ':';
    storage.append(local.substr(0, afterLocal));
    return storage;
}

}  // namespace confighost
