#include "records/BrowseItem.h"

#include <string>
#include <string_view>

namespace browse {
namespace {

constexpr char16_t Placeholder[] = u"???";

void AppendNumber(WideString& text, std::int32_t value) {
    // Decimal digits are ASCII, so widening them one by one is exact.
    for (char digit : std::to_string(value)) text += static_cast<char16_t>(digit);
}

void AppendField(WideString& text, std::int32_t value) {
    AppendNumber(text, value);
    text += FieldSeparator;
}

void AppendField(WideString& text, std::u16string_view value) {
    text += value;
    text += FieldSeparator;
}

void AppendField(WideString& text, const std::vector<WideString>& list) {
    text += JoinList(list, ListJoiner);
    text += FieldSeparator;
}

}  // namespace

BrowseItem::BrowseItem() : kind(0), id(0), state(0), isApplication(false) {
    Reset();
}

void BrowseItem::Reset() {
    kind = static_cast<std::int32_t>(BrowseItemKind::None);
    id = -1;
    metabasePath.clear();
    name.clear();
    physicalPath.clear();
    httpBindings.clear();
    httpsBindings.clear();
    certificates.clear();
    state = static_cast<std::int32_t>(SiteState::Unknown);
    isApplication = false;
    poolState = Placeholder;
    runtimeVersion = Placeholder;
    pipelineMode = Placeholder;
}

WideString BrowseItem::Serialize() const {
    WideString text;
    AppendField(text, kind);
    AppendField(text, id);
    AppendField(text, metabasePath);
    AppendField(text, name);
    AppendField(text, physicalPath);
    AppendField(text, httpBindings);
    AppendField(text, httpsBindings);
    AppendField(text, certificates);
    AppendField(text, state);
    AppendField(text, isApplication ? u"true" : u"false");
    AppendField(text, poolState);
    AppendField(text, runtimeVersion);
    text += pipelineMode;  // the last field has no separator after it
    return text;
}

WideString JoinList(const std::vector<WideString>& list, const WideString& joiner) {
    WideString joined;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) joined += joiner;
        joined += list[i];
    }
    return joined;
}

}  // namespace browse
