// Stable storage for the texts of a loaded configuration. A configuration of a large hosting server
// holds millions of short texts; copying them into a few big blocks instead of one allocation each
// keeps loading linear and the memory compact, and a text never moves while the arena lives.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace confighost {

template <typename Char>
class BasicTextArena {
public:
    // Copies `text` in with a terminating NUL, so that the copy can also be read as a C string.
    std::basic_string_view<Char> Store(std::basic_string_view<Char> text) {
        Char* copy = Reserve(text.size() + 1);
        std::copy(text.begin(), text.end(), copy);
        copy[text.size()] = Char{};
        return {copy, text.size()};
    }

private:
    // Large enough that a hosting server's texts take a few hundred blocks, not thousands.
    static constexpr std::size_t BlockUnits = 256 * 1024;
    // Texts longer than this get a block of their own, so that one long text wastes no shared block.
    static constexpr std::size_t OwnBlockUnits = BlockUnits / 8;

    Char* Reserve(std::size_t units) {
        if (units > OwnBlockUnits) {
            blocks_.push_back(std::make_unique_for_overwrite<Char[]>(units));
            return blocks_.back().get();
        }
        if (units > left_) {
            blocks_.push_back(std::make_unique_for_overwrite<Char[]>(BlockUnits));
            free_ = blocks_.back().get();
            left_ = BlockUnits;
        }
        Char* out = free_;
        free_ += units;
        left_ -= units;
        return out;
    }

    std::vector<std::unique_ptr<Char[]>> blocks_;
    Char* free_ = nullptr;
    std::size_t left_ = 0;
};

// Element and attribute names, which the agent asks for by their UTF-16 names.
using TextArena = BasicTextArena<char16_t>;

}  // namespace confighost
