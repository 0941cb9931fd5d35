#include "platform/Msi.h"

#include "platform/windows/SystemHeaders.h"

// Bound by ordinal through the import library made from msi_ordinal64_x64.def or msi_ordinal64_x86.def
// (cmake/WindowsBuild.cmake): the export has no name.
extern "C" __declspec(dllimport) UINT WINAPI MsiOrdinal64(UINT first, UINT second);

namespace win {

UINT MsiExport64(UINT first, UINT second) {
    return MsiOrdinal64(first, second);
}

}  // namespace win
