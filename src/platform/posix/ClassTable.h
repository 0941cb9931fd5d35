// The lookup side of the simulated system's class table (platform/InProcessServers.h), for
// CoCreateInstance.
#pragma once

#include "platform/InProcessServers.h"

namespace win::posix {

// The server registered for `classId`, or null when no program registered one.
CreateServerObject FindInProcessServer(REFCLSID classId);

}  // namespace win::posix
