// Turns one application pool into an AppPool record, keeping the configuration system's own texts for
// its state, runtime version and pipeline mode.
#pragma once

#include "apphost/ElementRef.h"
#include "records/BrowseItem.h"

namespace browse {

class AppPoolCollector {
public:
    explicit AppPoolCollector(ItemList& items) : items_(&items) {}

    // False for a null element, true otherwise.
    bool operator()(const ElementRef& pool) const;

private:
    ItemList* items_;
};

}  // namespace browse
