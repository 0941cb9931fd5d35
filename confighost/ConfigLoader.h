// Loads an applicationHost.config into the shared, read-only model that the host's objects answer from.
#pragma once

#include <filesystem>
#include <memory>

#include "confighost/Document.h"
#include "platform/WinTypes.h"

namespace confighost {

struct LoadedConfig {
    win::HRESULT result;
    std::shared_ptr<const Document> document;  // set exactly when `result` is S_OK
};

// Never raises: running out of memory on a huge file is E_OUTOFMEMORY like any other failure.
LoadedConfig LoadConfig(const std::filesystem::path& file);

}  // namespace confighost
