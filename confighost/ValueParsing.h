// How the configuration system reads the texts of typed properties, as the file holds them (UTF-8). A
// text that does not parse is kept as written: the typed read fails, the string form is the text itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace confighost {

// One or more ASCII digits (leading zeros allowed) with a value up to 4294967295.
std::optional<std::uint32_t> ParseUInt(std::string_view text);

// "true" or "false" in any letter case.
std::optional<bool> ParseBool(std::string_view text);

struct EnumValue {
    std::string_view name;  // as the schema spells it
    std::int32_t value;
};

// A managed pipeline mode name, matched without regard to ASCII case.
std::optional<EnumValue> ParsePipelineMode(std::string_view text);

}  // namespace confighost
