#include "confighost/TextArena.h"

#include <algorithm>

namespace confighost {
namespace {

// Large enough that a hosting server's texts take a few hundred blocks, not thousands.
constexpr std::size_t BlockUnits = 256 * 1024;
// Texts longer than this get a block of their own, so that one long text wastes no shared block.
constexpr std::size_t OwnBlockUnits = BlockUnits / 8;

}  // namespace

std::u16string_view TextArena::Store(std::u16string_view text) {
    char16_t* copy = Reserve(text.size() + 1);
    std::copy(text.begin(), text.end(), copy);
    copy[text.size()] = u'\0';
    return {copy, text.size()};
}

char16_t* TextArena::Reserve(std::size_t units) {
    if (units > OwnBlockUnits) {
        blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(units));
        return blocks_.back().get();
    }
    if (units > left_) {
        blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(BlockUnits));
        free_ = blocks_.back().get();
        left_ = BlockUnits;
    }
    char16_t* out = free_;
    free_ += units;
    left_ -= units;
    return out;
}

}  // namespace confighost
