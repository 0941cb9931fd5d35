#include "iis/RecordNameIndex.h"

namespace browse {

BrowseItem* RecordNameIndex::FindFirst(const WideString& name) {
    CatchUp();
    auto found = firstByName_.find(name);
    return found == firstByName_.end() ? nullptr : found->second;
}

// Records keep their names once listed, so what was indexed stays right; a name met again is not
// recorded twice, which keeps the earlier record.
void RecordNameIndex::CatchUp() {
    for (; indexed_ < items_->size(); ++indexed_) {
        BrowseItem* record = (*items_)[indexed_].get();
        if (record != nullptr) firstByName_.try_emplace(record->name, record);
    }
}

}  // namespace browse
