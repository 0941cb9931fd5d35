// Loads an applicationHost.config into the shared, read-only model that the host's objects answer from.
#pragma once

#include <filesystem>

#include "confighost/ConfigFault.h"
#include "confighost/Document.h"
#include "platform/WinTypes.h"

namespace confighost {

struct LoadedConfig {
    win::HRESULT result;
    SharedDocument document;  // set exactly when `result` is S_OK
    ConfigFault fault;        // why, when it is not
};

// Never raises: running out of memory on a huge file is E_OUTOFMEMORY like any other failure. With a
// section kind, only that section is built (the other one is checked as when it is built, and empty).
LoadedConfig LoadConfig(const std::filesystem::path& file, NodeKind wanted = NodeKind::Other);

}  // namespace confighost
