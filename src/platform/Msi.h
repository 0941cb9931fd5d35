// The one Windows Installer export the agent calls, imported by ordinal 64 only.
#pragma once

#include "WinTypes.h"

namespace win {

UINT MsiExport64(UINT first, UINT second);

}  // namespace win
