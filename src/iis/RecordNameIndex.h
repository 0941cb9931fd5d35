// Finds the first record of a run's ItemList that carries a name. Hosting servers list tens of thousands
// of sites, so the lookup the application collector makes for every root virtual directory must not
// scan the whole list: the index learns the records appended since its last lookup, keeping the first
// record of each name, and so answers exactly what a scan from the start of the list would.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "records/BrowseItem.h"

namespace browse {

class RecordNameIndex {
public:
    explicit RecordNameIndex(const ItemList& items) : items_(&items) {}

    // The first record in list order whose name equals `name` exactly; null when there is none.
    BrowseItem* FindFirst(std::u16string_view name);

private:
    // An open-addressing table of the records' places in the list: a record keeps its name once listed,
    // so the name needs no copy of its own, and a lookup touches one array instead of a chain of nodes.
    // A slot is eight bytes, so that the table of a hosting server's records stays small for the
    // processor's caches; its half of the name's hash rules out nearly every other name unread.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t place = Free;
    };
    // No list reaches this many records: each takes hundreds of bytes.
    static constexpr std::uint32_t Free = UINT32_MAX;

    void CatchUp();
    // The slot that holds the record named `name`, or the free slot where it would go.
    Slot& SlotFor(std::u16string_view name, std::uint32_t hash);
    BrowseItem* RecordAt(std::uint32_t place) const { return (*items_)[place].get(); }
    void Grow();

    // A record indexed lately and the first record of its name. A root virtual directory nearly always
    // belongs to a record listed just before it, which these answer without a probe of the table: on a
    // hosting server the table is megabytes, and each probe a miss of the processor's caches.
    struct Recent {
        const BrowseItem* record = nullptr;
        BrowseItem* first = nullptr;
    };
    static constexpr std::size_t RecentCount = 4;

    void Remember(const BrowseItem* record, BrowseItem* first);

    const ItemList* items_;
    std::array<Recent, RecentCount> recent_{};
    std::size_t nextRecent_ = 0;
    std::size_t indexed_ = 0;  // records [0, indexed_) are in the table
    std::vector<Slot> slots_;  // a power of two long, never more than 3/4 full
    std::size_t used_ = 0;
};

}  // namespace browse
