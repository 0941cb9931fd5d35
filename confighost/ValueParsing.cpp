#include "confighost/ValueParsing.h"

#include <array>
#include <limits>

#include "confighost/AsciiCase.h"

namespace confighost {
namespace {

constexpr std::array PipelineModes{EnumValue{u"Integrated", 0}, EnumValue{u"Classic", 1}};

}  // namespace

std::optional<std::uint32_t> ParseUInt(std::u16string_view text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::optional<bool> ParseBool(std::u16string_view text) {
    if (EqualsIgnoringAsciiCase(text, u"true")) return true;
    if (EqualsIgnoringAsciiCase(text, u"false")) return false;
    return std::nullopt;
}

std::optional<EnumValue> ParsePipelineMode(std::u16string_view text) {
    for (const EnumValue& mode : PipelineModes)
        if (EqualsIgnoringAsciiCase(text, mode.name)) return mode;
    return std::nullopt;
}

}  // namespace confighost
