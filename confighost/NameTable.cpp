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

std::u16string_view NameTable::Intern(std::u16string_view name, TextArena& texts) {
    std::u16string_view& recent = recent_[NameShapeSlot<RecentBits>(name)];
    if (recent.data() != nullptr && SameName(recent, name)) return recent;
    recent = Lookup(name, texts);
    return recent;
}

std::u16string_view NameTable::Lookup(std::u16string_view name, TextArena& texts) {
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = HashOf(name) & mask;
    for (; slots_[i].data() != nullptr; i = (i + 1) & mask)
        if (SameName(slots_[i], name)) return slots_[i];
    slots_[i] = texts.Store(name);
    ++used_;
    return slots_[i];
}

void NameTable::Grow() {
    std::vector<std::u16string_view> old(slots_.empty() ? InitialSlots : slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (std::u16string_view name : old) {
        if (name.data() == nullptr) continue;
        std::size_t i = HashOf(name) & mask;
        while (slots_[i].data() != nullptr) i = (i + 1) & mask;
        slots_[i] = name;
    }
}

}  // namespace confighost
