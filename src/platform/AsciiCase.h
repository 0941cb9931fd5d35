// Letter case folding of ASCII letters only, as the system compares the names and words it defines (pipe
// paths, the words of VARIANT conversions, the configuration system's keys and value words): any other
// character must match exactly. Texts may be UTF-8 or UTF-16; either way a unit that is an ASCII letter
// is the letter.
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>

namespace win {

template <typename Char>
constexpr Char FoldAsciiCase(Char c) {
    return c >= Char('A') && c <= Char('Z') ? static_cast<Char>(c + 32) : c;
}

template <typename Char>
constexpr bool EqualsIgnoringAsciiCase(std::basic_string_view<Char> a,
                                       std::type_identity_t<std::basic_string_view<Char>> b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAsciiCase(a[i]) != FoldAsciiCase(b[i])) return false;
    return true;
}

}  // namespace win
