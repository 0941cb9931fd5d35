// The browser the run calls, and the factory that makes one where a recent enough IIS is installed.
#pragma once

#include <memory>

#include "records/BrowseItem.h"

namespace browse {

class BrowserBase {
public:
    virtual int BrowseSites(ItemList& items) = 0;
    virtual int BrowseAppPools(ItemList& items) = 0;
    virtual ~BrowserBase() = default;
};

// Null when IIS is missing or older than 5.0.
std::unique_ptr<BrowserBase> CreateBrowser();

}  // namespace browse
