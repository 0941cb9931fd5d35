// The folder where the configuration system keeps its files, for the Windows build of the configuration
// host. Implemented for the Windows build only.
#pragma once

#include <string>

namespace win {

// The system folder ("C:\Windows\System32"). A 32-bit process on 64-bit Windows has its System32
// redirected to the 32-bit files, where the IIS configuration is not: it gets the same folder through
// its "Sysnative" alias. Empty when the system cannot tell.
std::u16string NativeSystemFolder();

}  // namespace win
