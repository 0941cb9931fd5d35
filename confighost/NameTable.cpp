#include "confighost/NameTable.h"

#include <cstdint>
#include <cstring>

#include "confighost/NameShape.h"

namespace confighost {
namespace {

constexpr std::size_t InitialSlots = 64;

// Over every character: a file may hold names made to share any few of them.
std::size_t HashOf(std::u16string_view name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char16_t c : name) hash = (hash ^ c) * 1099511628211ull;
    return static_cast<std::size_t>(hash ^ (hash >> 29));
}

bool SameName(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

}  // namespace

NameId NameTable::Intern(std::u16string_view name, TextArena& texts) {
    NameId& recent = recent_[NameShapeSlot<RecentBits>(name)];
    if (recent != NoName && SameName(texts_[recent], name)) return recent;
    if ((texts_.size() + 1) * 2 > slots_.size()) Grow();
    NameId& slot = slots_[SlotOf(name)];
    if (slot == NoName) {
        slot = static_cast<NameId>(texts_.size());
        texts_.push_back(texts.Store(name));
    }
    recent = slot;
    return slot;
}

NameId NameTable::Find(std::u16string_view name) const {
    if (slots_.empty()) return NoName;
    return slots_[SlotOf(name)];
}

// The slot that holds `name`, or the free slot where it would go.
std::size_t NameTable::SlotOf(std::u16string_view name) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = HashOf(name) & mask;
    while (slots_[i] != NoName && !SameName(texts_[slots_[i]], name)) i = (i + 1) & mask;
    return i;
}

void NameTable::Grow() {
    std::vector<NameId> old(slots_.empty() ? InitialSlots : slots_.size() * 2, NoName);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (NameId name : old) {
        if (name == NoName) continue;
        std::size_t i = HashOf(texts_[name]) & mask;
        while (slots_[i] != NoName) i = (i + 1) & mask;
        slots_[i] = name;
    }
}

}  // namespace confighost
