// The element and attribute names of a loaded configuration, each kept once. A hosting server's file
// repeats a few dozen names millions of times, so looking a name up must cost little: an open-addressing
// table of the stored names.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "confighost/TextArena.h"

namespace confighost {

class NameTable {
public:
    // The stored copy of `name`, stored in `texts` when met for the first time: equal names give the same
    // view, so that names compare by where they lie.
    std::u16string_view Intern(std::u16string_view name, TextArena& texts);

private:
    std::u16string_view Lookup(std::u16string_view name, TextArena& texts);
    void Grow();

    // Names met lately, by their shape: a file repeats a few dozen names, so most are answered by one
    // comparison, without hashing every character.
    static constexpr int RecentBits = 8;
    std::array<std::u16string_view, std::size_t{1} << RecentBits> recent_{};

    std::vector<std::u16string_view> slots_;  // a power of two long, at most half full; free ones are null
    std::size_t used_ = 0;
};

}  // namespace confighost
