// Turns one site of the sites section into a Site record, then completes it with its bindings and its
// applications and virtual directories.
#pragma once

#include <cstdint>

#include "apphost/ElementRef.h"
#include "iis/RecordNameIndex.h"
#include "records/BrowseItem.h"

namespace browse {

// The SiteState code of a site's state text: the ASCII letters are folded, whole texts compared.
std::int32_t SiteStateCode(const WideString& stateText);

class SiteCollector {
public:
    SiteCollector(ItemList& items, RecordNameIndex& names) : items_(&items), names_(&names) {}

    // False for a null element and for a site without a "bindings" child, true otherwise.
    bool operator()(const ElementRef& site) const;

private:
    ItemList* items_;
    RecordNameIndex* names_;
};

}  // namespace browse
