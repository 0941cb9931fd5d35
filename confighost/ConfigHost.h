// Our stand-in of the IIS configuration system, answering the admin manager, element, collection and
// property calls from an applicationHost.config file.
#pragma once

#include <filesystem>

#include "platform/AppHostInterfaces.h"

namespace confighost {

// Creates an admin manager that reads `configFile` (UTF-8 with or without BOM, or UTF-16 with BOM) when
// a section is first asked for. Answers E_NOINTERFACE for an interface it does not implement.
win::HRESULT CreateAdminManager(const std::filesystem::path& configFile, win::REFIID iid, void** object);

// How many of the host's COM objects are alive, over all threads, so tests can assert that nothing leaks.
long LiveObjectCount();

}  // namespace confighost
