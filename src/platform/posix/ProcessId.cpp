#include <unistd.h>

#include "platform/Kernel32.h"

namespace win {

DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(::getpid());
}

}  // namespace win
