#include "records/BrowseItem.h"

#include <array>
#include <charconv>
#include <string>
#include <string_view>

namespace browse {
namespace {

void AppendNumber(WideString& text, std::int32_t value) {
    // Decimal digits are ASCII, so widening them one by one is exact.
    std::array<char, 12> digits;
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    for (const char* digit = digits.data(); digit != end; ++digit) text += static_cast<char16_t>(*digit);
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
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text += ListJoiner;
        text += list[i];
    }
    text += FieldSeparator;
}

// The length of a record's text, less its numbers, so that the text is made in one allocation.
std::size_t TextLength(const BrowseItem& item) {
    constexpr std::size_t NumberRoom = 3 * 11;  // three numbers of at most eleven characters
    constexpr std::size_t Separators = FieldCount - 1;
    std::size_t length = NumberRoom + Separators + item.metabasePath.size() + item.name.size() +
                         item.physicalPath.size() + item.poolState.size() + item.runtimeVersion.size() +
                         item.pipelineMode.size() + FalseWord.size();
    for (const std::vector<WideString>* list : {&item.httpBindings, &item.httpsBindings, &item.certificates})
        for (const WideString& element : *list) length += element.size() + 1;
    return length;
}

}  // namespace

BrowseItem::BrowseItem() : kind(0), id(0), state(0), isApplication(false) {
    Reset();
}

void BrowseItem::Reset() {
    kind = static_cast<std::int32_t>(RecordKind::None);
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
    text.reserve(TextLength(*this));
    AppendField(text, kind);
    AppendField(text, id);
    AppendField(text, metabasePath);
    AppendField(text, name);
    AppendField(text, physicalPath);
    AppendField(text, httpBindings);
    AppendField(text, httpsBindings);
    AppendField(text, certificates);
    AppendField(text, state);
    AppendField(text, isApplication ? TrueWord : FalseWord);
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
