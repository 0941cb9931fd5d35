// COM start and stop. Each thread counts its own CoInitialize calls: the first gives S_OK, later ones
// S_FALSE, and every successful call is balanced by one CoUninitialize, as on Windows. Both calls are
// recorded so that tests can see COM start and stop.
#include "platform/Ole32.h"
#include "platform/posix/ComApartment.h"
#include "platform/posix/Faults.h"
#include "seams/CallRecording.h"

namespace win {
namespace {

thread_local unsigned initializeCount = 0;

}  // namespace

namespace posix {

bool ComInitializedOnThisThread() {
    return initializeCount > 0;
}

}  // namespace posix

HRESULT CoInitialize(void* /*reserved*/) {
    seams::RecordCall("CoInitialize");
    if (seams::FaultMode armed; seams::Armed(posix::faults::CoInitialize, armed)) return E_OUTOFMEMORY;
    return initializeCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    seams::RecordCall("CoUninitialize");
    if (initializeCount == 0) return;
    if (--initializeCount == 0) posix::ReleaseThreadErrorInfo();
}

}  // namespace win
