// The element and attribute names of a loaded configuration, each kept once and known by its number. A
// hosting server's file repeats a few dozen names millions of times, so an element or attribute keeps
// four bytes for its name, and looking a name up must cost little: an open-addressing table of the
// stored names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "confighost/TextArena.h"

namespace confighost {

using NameId = std::uint32_t;
inline constexpr NameId NoName = UINT32_MAX;

class NameTable {
public:
    // The number of `name`, which is stored in `texts` when met for the first time: equal names get the
    // same number and different names different ones.
    NameId Intern(std::u16string_view name, TextArena& texts);
    // The number of `name` when it was interned, else NoName.
    NameId Find(std::u16string_view name) const;
    // The stored text of an interned name.
    std::u16string_view Text(NameId name) const { return texts_[name]; }

private:
    std::size_t SlotOf(std::u16string_view name) const;
    void Grow();

    std::vector<std::u16string_view> texts_;  // by number
    // Names met lately, by their shape: a file repeats a few dozen names, so most are answered by one
    // comparison, without hashing every character.
    static constexpr int RecentBits = 8;
    using Recent = std::array<NameId, std::size_t{1} << RecentBits>;
    Recent recent_ = [] {
        Recent none;
        none.fill(NoName);
        return none;
    }();

    std::vector<NameId> slots_;  // a power of two long, at most half full; free ones are NoName
};

}  // namespace confighost
