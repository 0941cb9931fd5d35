// The entry points of BrowseIisPicker.dll, called by the Windows Installer with the install handle of
// an immediate custom action (CustomAction type 1: a DLL in the Binary table).

#include "msi/IisPicker.h"
#include "msi/InstallerSession.h"
#include "platform/CallingConvention.h"

namespace {

using browse::picker::PickerKind;

constexpr unsigned kSuccess = 0;            // ERROR_SUCCESS
constexpr unsigned kInstallFailure = 1603;  // ERROR_INSTALL_FAILURE: msiexec ends with it

// Listing and reading return success whatever happens: they must never end an installation. A failure
// that left the session unable even to take the error is only lost.
template <typename Action>
unsigned NeverFailing(unsigned long install, Action action) {
    try {
        action(*win::installer::SessionOfHandle(install));
    } catch (...) {
    }
    return kSuccess;
}

// A check that cannot be made lets nothing through.
unsigned Check(unsigned long install, PickerKind kind) {
    try {
        return browse::picker::CheckIisItem(*win::installer::SessionOfHandle(install), kind) ? kSuccess
                                                                                             : kInstallFailure;
    } catch (...) {
        return kInstallFailure;
    }
}

}  // namespace

extern "C" unsigned WINAPI ListIisSites(unsigned long install) {
    return NeverFailing(install, [](auto& session) { browse::picker::ListIisItems(session, PickerKind::Sites); });
}

extern "C" unsigned WINAPI ListIisAppPools(unsigned long install) {
    return NeverFailing(install, [](auto& session) { browse::picker::ListIisItems(session, PickerKind::AppPools); });
}

extern "C" unsigned WINAPI ReadIisSite(unsigned long install) {
    return NeverFailing(install, [](auto& session) { browse::picker::ReadIisItem(session, PickerKind::Sites); });
}

extern "C" unsigned WINAPI ReadIisAppPool(unsigned long install) {
    return NeverFailing(install, [](auto& session) { browse::picker::ReadIisItem(session, PickerKind::AppPools); });
}

extern "C" unsigned WINAPI CheckIisSite(unsigned long install) {
    return Check(install, PickerKind::Sites);
}

extern "C" unsigned WINAPI CheckIisAppPool(unsigned long install) {
    return Check(install, PickerKind::AppPools);
}
