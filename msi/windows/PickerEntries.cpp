// The entry points of BrowseIisPicker.dll, called by the Windows Installer with the install handle of
// an immediate custom action (CustomAction type 1: a DLL in the Binary table).

#include "msi/IisPicker.h"
#include "platform/CallingConvention.h"
#include "platform/frontend/InstallerSession.h"

namespace {

// ERROR_SUCCESS whatever happens: listing the sites must never end an installation. A failure that
// left the session unable even to take the error is only lost.
unsigned RunCustomAction(unsigned long install, browse::picker::PickerKind kind) {
    try {
        browse::picker::ListIisItems(*win::installer::SessionOfHandle(install), kind);
    } catch (...) {
    }
    return 0;
}

}  // namespace

extern "C" unsigned WINAPI ListIisSites(unsigned long install) {
    return RunCustomAction(install, browse::picker::PickerKind::Sites);
}

extern "C" unsigned WINAPI ListIisAppPools(unsigned long install) {
    return RunCustomAction(install, browse::picker::PickerKind::AppPools);
}
