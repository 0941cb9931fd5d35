// File-system redirection exists only for 32-bit processes on 64-bit Windows; on the simulated machine
// the calls succeed and are recorded, so tests can see that every switch-off is undone.
#include "platform/Kernel32.h"
#include "platform/posix/QuietRecord.h"

namespace win {

namespace {

int redirectionToken = 0;

}  // namespace

BOOL Wow64DisableWow64FsRedirection(void** oldValue) {
    posix::RecordQuietly([] { return "Wow64DisableWow64FsRedirection"; });
    if (oldValue == nullptr) return FALSE;
    *oldValue = &redirectionToken;
    return TRUE;
}

BOOL Wow64RevertWow64FsRedirection(void* oldValue) {
    posix::RecordQuietly([] { return "Wow64RevertWow64FsRedirection"; });
    return oldValue == &redirectionToken ? TRUE : FALSE;
}

}  // namespace win
