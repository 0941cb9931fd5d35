// Stable storage for the texts of a loaded configuration. A configuration of a large hosting server
// holds millions of short texts; copying them into a few big blocks instead of one allocation each
// keeps loading linear and the memory compact, and a text never moves while the arena lives.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace confighost {

class TextArena {
public:
    // Copies `text` in with a terminating NUL, so that the copy can go straight to SysAllocString.
    std::u16string_view Store(std::u16string_view text);

private:
    char16_t* Reserve(std::size_t units);

    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    char16_t* free_ = nullptr;
    std::size_t left_ = 0;
};

}  // namespace confighost
