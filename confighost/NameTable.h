// The element and attribute names of a loaded configuration, each kept once. A hosting server's file
// repeats a few dozen names millions of times, so looking a name up must cost little: an open-addressing
// table of the stored names.
#pragma once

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
    void Grow();

    std::vector<std::u16string_view> slots_;  // a power of two long, at most half full; free ones are null
    std::size_t used_ = 0;
};

}  // namespace confighost
