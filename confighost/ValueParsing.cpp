#include "confighost/ValueParsing.h"

#include <array>
#include <limits>

#include "platform/AsciiCase.h"

namespace confighost {
namespace {

constexpr std::array PipelineModes{EnumValue{"Integrated", 0}, EnumValue{"Classic", 1}};

}  // namespace

std::optional<std::uint32_t> ParseUInt(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::optional<bool> ParseBool(std::string_view text) {
    if (win::EqualsIgnoringAsciiCase(text, std::string_view("true"))) return true;
    if (win::EqualsIgnoringAsciiCase(text, std::string_view("false"))) return false;
    return std::nullopt;
}

std::optional<EnumValue> ParsePipelineMode(std::string_view text) {
    for (const EnumValue& mode : PipelineModes)
        if (win::EqualsIgnoringAsciiCase(text, mode.name)) return mode;
    return std::nullopt;
}

}  // namespace confighost
