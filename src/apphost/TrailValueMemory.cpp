#include "apphost/TrailValueMemory.h"

#include <algorithm>
#include <utility>

namespace browse {

std::size_t FirstValues::Find(std::u16string_view value) const {
    for (std::size_t number = 0; number < values_.size(); ++number)
        if (values_[number].size() == value.size() && values_[number] == value) return number;
    return Kept;
}

void FirstValues::Add(WideString& value) noexcept {
    if (Full()) return;
    values_.push_back(std::move(value));
}

std::size_t RecentValues::Find(std::u16string_view value) const {
    for (std::size_t position = 0; position < size_; ++position) {
        const WideString& recent = values_[order_[position]];
        if (recent.size() == value.size() && recent == value) return position;
    }
    return Kept;
}

RecentValues::Closest RecentValues::ClosestTo(std::u16string_view value) const {
    Closest closest;
    for (std::size_t position = 0; position < std::min(size_, Compared); ++position) {
        const std::u16string_view recent = At(position);
        const std::size_t shorter = std::min(recent.size(), value.size());
        const std::size_t prefix = static_cast<std::size_t>(
            std::mismatch(value.begin(), value.begin() + shorter, recent.begin()).first - value.begin());
        // The two ends never overlap, so that the characters between them are never negative.
        const std::size_t suffix = static_cast<std::size_t>(
            std::mismatch(value.rbegin(), value.rbegin() + (shorter - prefix), recent.rbegin()).first - value.rbegin());
        if (prefix + suffix > closest.prefix + closest.suffix) closest = {position, prefix, suffix};
    }
    return closest;
}

void RecentValues::MoveToFront(std::size_t position) noexcept {
    const std::uint8_t index = order_[position];
    std::copy_backward(order_.begin(), order_.begin() + position, order_.begin() + position + 1);
    order_[0] = index;
}

void RecentValues::PushFront(WideString& value) noexcept {
    if (size_ < Kept) ++size_;
    const std::size_t last = size_ - 1;
    values_[order_[last]].swap(value);
    MoveToFront(last);
}

TemplateMemory::TemplateMemory(std::size_t values) : recent_(values > 1 ? (values - 1) * (FirstValues::Kept + 1) : 0) {}

}  // namespace browse
