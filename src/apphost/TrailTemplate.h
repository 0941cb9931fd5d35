// The form of a trail message made of fixed texts with values between them: fixed[0], the first value,
// fixed[1], ..., the last value, fixed[values]. The trail keeps the fixed texts of such messages once
// instead of in every entry, which counts at millions of messages.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace browse {

// A constant: its fixed texts are string literals, for the trail tells templates apart by where their
// fixed texts lie, without reading them again for every message.
struct TrailTemplate {
    static constexpr std::size_t MaxValues = 3;

    std::array<std::u16string_view, MaxValues + 1> fixed;  // the ones past fixed[values] are not used
    std::size_t values = 0;
};

}  // namespace browse
