// The configuration host's calls that a test can make fail (seams/FaultSite.h), one site a method.
#pragma once

#include "seams/FaultSite.h"

namespace confighost::faults {

inline constinit seams::FaultSite GetAdminSection{"GetAdminSection"};
inline constinit seams::FaultSite GetElementByName{"GetElementByName"};
inline constinit seams::FaultSite GetPropertyByName{"GetPropertyByName"};
inline constinit seams::FaultSite ElementGetName{"ElementGetName"};
inline constinit seams::FaultSite GetCollection{"GetCollection"};
inline constinit seams::FaultSite GetCount{"GetCount"};
inline constinit seams::FaultSite GetItem{"GetItem"};
inline constinit seams::FaultSite GetValue{"GetValue"};
inline constinit seams::FaultSite GetStringValue{"GetStringValue"};

}  // namespace confighost::faults
