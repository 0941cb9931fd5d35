#include "confighost/ComResults.h"

#include <cstdint>
#include <string>

#include "platform/Utf.h"

namespace confighost {

win::HRESULT ReturnBstr(std::string_view text, win::BSTR* out) {
    if (!win::IsAscii(text)) {
        const std::u16string wide = win::Utf8ToUtf16(text);
        return ReturnBstr(std::u16string_view(wide), out);
    }
    if (text.size() > UINT32_MAX / sizeof(char16_t)) return win::E_OUTOFMEMORY;
    // Allocated without a text, then filled.
    win::BSTR copy = win::SysAllocStringByteLen(nullptr, static_cast<win::UINT>(text.size() * sizeof(char16_t)));
    if (copy == nullptr) return win::E_OUTOFMEMORY;
    win::WidenAscii(text, copy);
    *out = copy;
    return win::S_OK;
}

}  // namespace confighost
