// The IIS version the probe finds, and the oldest one the agent browses.
#pragma once

#include <compare>
#include <cstdint>

namespace browse {

// Ordered component by component from the first: the first that differs decides.
struct IisVersion {
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t build = 0;
    std::int32_t revision = 0;

    friend auto operator<=>(const IisVersion&, const IisVersion&) = default;
};

inline constexpr IisVersion MinimumIisVersion{5, 0, 0, 0};

}  // namespace browse
