// One run of the agent: the browse through the browser, the output of its records, and the teardown.
#pragma once

#include <memory>

#include "agent/BrowseMode.h"
#include "iis/BrowserBase.h"
#include "records/BrowseItem.h"

namespace browse {

struct BrowseRun {
    BrowseRun() = default;
    BrowseRun(const BrowseRun&) = delete;
    BrowseRun& operator=(const BrowseRun&) = delete;
    // Releases what Release has not released yet.
    ~BrowseRun();

    // Browses in the run's mode and sends every record to the pipe, a RecordSeparator between two.
    // False only when there is no browser; a failed browse or failed writes still give true.
    bool Execute();
    // Destroys the records in list order, the list and the browser, then stops COM if it was started.
    void Release();

    bool comInitialized = false;  // CoInitialize answered S_OK, so CoUninitialize is due
    BrowseMode mode = BrowseMode::Sites;
    std::unique_ptr<BrowserBase> browser;
    ItemList items;
};

}  // namespace browse
