// Whether IIS is installed on this machine, and which version.
#pragma once

#include "iis/IisVersion.h"

namespace browse {

// The process-wide version the probe found; 0.0.0.0 while IIS was not found.
IisVersion& InstalledIisVersion();

// Fills InstalledIisVersion from the registry when the system folder holds "inetsrv" and the IIS key may
// be opened for reading and writing. Once a version was found, later calls touch nothing.
void ProbeIisInstallation();

}  // namespace browse
