// Finds the first record of a run's ItemList that carries a name. Hosting servers list tens of thousands
// of sites, so the lookup the application collector makes for every root virtual directory must not
// scan the whole list: the index learns the records appended since its last lookup, keeping the first
// record of each name, and so answers exactly what a scan from the start of the list would.
#pragma once

#include <cstddef>
#include <unordered_map>

#include "records/BrowseItem.h"

namespace browse {

class RecordNameIndex {
public:
    explicit RecordNameIndex(const ItemList& items) : items_(&items) {}

    // The first record in list order whose name equals `name` exactly; null when there is none.
    BrowseItem* FindFirst(const WideString& name);

private:
    void CatchUp();

    const ItemList* items_;
    std::size_t indexed_ = 0;  // records [0, indexed_) are in firstByName_
    std::unordered_map<WideString, BrowseItem*> firstByName_;
};

}  // namespace browse
