// The Windows Installer export 64 has no effect the agent relies on; the stand-in records each call with
// its two arguments and never raises, whatever the state of memory.
#include <string>

#include "platform/Msi.h"
#include "platform/posix/QuietRecord.h"

namespace win {

UINT MsiExport64(UINT first, UINT second) {
    posix::RecordQuietly([&] { return "MsiExport64(" + std::to_string(first) + "," + std::to_string(second) + ")"; });
    return 0;
}

}  // namespace win
