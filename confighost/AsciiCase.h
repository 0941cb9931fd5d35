// Letter case folding of ASCII letters only: the configuration system's keys and value words compare
// without regard to ASCII case, while any other character must match exactly.
#pragma once

#include <string_view>

namespace confighost {

constexpr char16_t FoldAsciiCase(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

constexpr bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAsciiCase(a[i]) != FoldAsciiCase(b[i])) return false;
    return true;
}

}  // namespace confighost
