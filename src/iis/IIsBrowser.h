// The browser of the local IIS: lists the web sites with their applications and virtual directories, or
// the application pools, into the run's ItemList.
#pragma once

#include <cstdint>

#include "apphost/AppHostAdmin.h"
#include "iis/BrowserBase.h"

namespace browse {

// The lines the runs' error reports carry.
inline constexpr std::int32_t SitesRunReportLine = 318;
inline constexpr std::int32_t AppPoolsRunReportLine = 333;

class IIsBrowser final : public BrowserBase {
public:
    // 0 when the section was walked to its end; -1 when it could not be opened or the walk failed, the
    // records collected until then staying in `items`.
    int BrowseSites(ItemList& items) override;
    int BrowseAppPools(ItemList& items) override;

private:
    AppHostAdmin admin;
};

}  // namespace browse
