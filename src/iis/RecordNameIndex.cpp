#include "iis/RecordNameIndex.h"

#include <functional>

namespace browse {
namespace {

constexpr std::size_t InitialSlots = 64;

std::size_t HashOf(std::u16string_view name) {
    return std::hash<std::u16string_view>{}(name);
}

}  // namespace

BrowseItem* RecordNameIndex::FindFirst(std::u16string_view name) {
    CatchUp();
    for (const Recent& recent : recent_)
        if (recent.record != nullptr && recent.record->name == name) return recent.first;
    if (slots_.empty()) return nullptr;
    return SlotFor(name, HashOf(name)).record;
}

// Records keep their names once listed, so what was indexed stays right; a name met again is not
// recorded twice, which keeps the earlier record.
void RecordNameIndex::CatchUp() {
    for (; indexed_ < items_->size(); ++indexed_) {
        BrowseItem* record = (*items_)[indexed_].get();
        if (record == nullptr) continue;
        if ((used_ + 1) * 4 > slots_.size() * 3) Grow();
        const std::size_t hash = HashOf(record->name);
        Slot& slot = SlotFor(record->name, hash);
        if (slot.record != nullptr) {
            Remember(record, slot.record);
            continue;
        }
        slot = {hash, record};
        ++used_;
        Remember(record, record);
    }
}

void RecordNameIndex::Remember(const BrowseItem* record, BrowseItem* first) {
    recent_[nextRecent_] = {record, first};
    nextRecent_ = (nextRecent_ + 1) % RecentCount;
}

RecordNameIndex::Slot& RecordNameIndex::SlotFor(std::u16string_view name, std::size_t hash) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.record == nullptr || (slot.hash == hash && slot.record->name == name)) return slot;
    }
}

void RecordNameIndex::Grow() {
    std::vector<Slot> old(slots_.empty() ? InitialSlots : slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& entry : old) {
        if (entry.record == nullptr) continue;
        std::size_t i = entry.hash & mask;
        while (slots_[i].record != nullptr) i = (i + 1) & mask;
        slots_[i] = entry;
    }
}

}  // namespace browse
