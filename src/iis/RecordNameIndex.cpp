#include "iis/RecordNameIndex.h"

#include <functional>

namespace browse {
namespace {

constexpr std::size_t InitialSlots = 64;

std::uint32_t HashOf(std::u16string_view name) {
    const std::uint64_t hash = std::hash<std::u16string_view>{}(name);
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

}  // namespace

BrowseItem* RecordNameIndex::FindFirst(std::u16string_view name) {
    CatchUp();
    for (const Recent& recent : recent_)
        if (recent.record != nullptr && recent.record->name == name) return recent.first;
    if (slots_.empty()) return nullptr;
    const Slot& slot = SlotFor(name, HashOf(name));
    return slot.place == Free ? nullptr : RecordAt(slot.place);
}

// Records keep their names once listed, so what was indexed stays right; a name met again is not
// recorded twice, which keeps the earlier record.
void RecordNameIndex::CatchUp() {
    for (; indexed_ < items_->size(); ++indexed_) {
        BrowseItem* record = (*items_)[indexed_].get();
        if (record == nullptr) continue;
        if ((used_ + 1) * 4 > slots_.size() * 3) Grow();
        const std::uint32_t hash = HashOf(record->name);
        Slot& slot = SlotFor(record->name, hash);
        if (slot.place != Free) {
            Remember(record, RecordAt(slot.place));
            continue;
        }
        slot = {hash, static_cast<std::uint32_t>(indexed_)};
        ++used_;
        Remember(record, record);
    }
}

void RecordNameIndex::Remember(const BrowseItem* record, BrowseItem* first) {
    recent_[nextRecent_] = {record, first};
    nextRecent_ = (nextRecent_ + 1) % RecentCount;
}

RecordNameIndex::Slot& RecordNameIndex::SlotFor(std::u16string_view name, std::uint32_t hash) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.place == Free || (slot.hash == hash && RecordAt(slot.place)->name == name)) return slot;
    }
}

void RecordNameIndex::Grow() {
    std::vector<Slot> old(slots_.empty() ? InitialSlots : slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& entry : old) {
        if (entry.place == Free) continue;
        std::size_t i = entry.hash & mask;
        while (slots_[i].place != Free) i = (i + 1) & mask;
        slots_[i] = entry;
    }
}

}  // namespace browse
