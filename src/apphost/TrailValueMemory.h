// What the trail remembers of the values it has stored, so that most values are kept as a reference to a
// value stored before, or as the few characters by which they differ from one. A browse of a hosting
// server asks for the same properties of every site, and each value looks much like the one the site
// before gave: "D:\hosting\customer000002\wwwroot" after "D:\hosting\customer000001\wwwroot". How
// writing and reading update it alike, step for step: TrailStore.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/WinTypes.h"

namespace browse {

using win::WideString;

// The distinct first values of one template's messages (the property or element a message is about),
// each numbered when first met, up to a limit. The other values of a message are remembered apart for
// each first value: a message is most like the earlier ones about the same thing.
class FirstValues {
public:
    static constexpr std::size_t Kept = 64;

    FirstValues() { values_.reserve(Kept); }

    // The number of `value`; Kept when it has none.
    std::size_t Find(std::u16string_view value) const;
    std::size_t Size() const { return values_.size(); }
    bool Full() const { return values_.size() == Kept; }
    // Numbers `value`, which is taken over, unless the numbers are used up: the room is reserved, so this
    // cannot fail.
    void Add(WideString& value) noexcept;
    std::u16string_view At(std::size_t number) const { return values_[number]; }

private:
    std::vector<WideString> values_;
};

// The last values stored at one place of one kind of message, the most recent first.
class RecentValues {
public:
    static constexpr std::size_t Kept = 8;
    // An unseen value is compared with this many of the most recent ones for the one it is closest to.
    static constexpr std::size_t Compared = 4;

    // The place of `value` among the recent ones; Kept when it is not there.
    std::size_t Find(std::u16string_view value) const;

    // The recent value that `value` shares the most characters with at its two ends.
    struct Closest {
        std::size_t position = Kept;
        std::size_t prefix = 0;
        std::size_t suffix = 0;
    };
    Closest ClosestTo(std::u16string_view value) const;

    std::size_t Size() const { return size_; }
    std::u16string_view At(std::size_t position) const { return values_[order_[position]]; }
    void MoveToFront(std::size_t position) noexcept;
    // Puts `value` in front, in the place of the least recent value when all places are taken; `value`
    // receives the string it replaces, so that its room serves again.
    void PushFront(WideString& value) noexcept;

private:
    std::array<WideString, Kept> values_;
    std::array<std::uint8_t, Kept> order_{0, 1, 2, 3, 4, 5, 6, 7};  // indexes of values_, most recent first
    std::size_t size_ = 0;
};

// The memory of one template: its first values, and the recent values of each later place of its
// messages, for each first value and for the first values past the numbered ones.
class TemplateMemory {
public:
    explicit TemplateMemory(std::size_t values);

    FirstValues& First() { return first_; }
    RecentValues& Recent(std::size_t place, std::size_t firstNumber) {
        return recent_[(place - 1) * (FirstValues::Kept + 1) + firstNumber];
    }

private:
    FirstValues first_;
    std::vector<RecentValues> recent_;
};

}  // namespace browse
