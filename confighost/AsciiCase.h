// Letter case folding of ASCII letters only: the configuration system's keys and value words compare
// without regard to ASCII case, while any other character must match exactly. Values are UTF-8, names
// UTF-16; either way a unit that is an ASCII letter is the letter.
#pragma once

#include <string_view>

namespace confighost {

template <typename Char>
constexpr Char FoldAsciiCase(Char c) {
    return c >= Char('A') && c <= Char('Z') ? static_cast<Char>(c + 32) : c;
}

template <typename Char>
constexpr bool EqualsIgnoringAsciiCase(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAsciiCase(a[i]) != FoldAsciiCase(b[i])) return false;
    return true;
}

}  // namespace confighost
