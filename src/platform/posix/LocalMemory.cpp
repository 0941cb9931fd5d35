// LocalAlloc and LocalFree: fixed blocks from the C heap, optionally zero-filled.
#include <cstdlib>

#include "platform/Kernel32.h"
#include "platform/posix/Faults.h"
#include "platform/posix/KernelObject.h"

namespace win {

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
    if (seams::FaultMode armed; seams::Armed(posix::faults::LocalAlloc, armed)) {
        posix::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // A block of no bytes is still a valid block, as on Windows.
    const SIZE_T size = bytes == 0 ? 1 : bytes;
    void* block = (flags & LMEM_ZEROINIT) != 0 ? std::calloc(1, size) : std::malloc(size);
    if (block == nullptr) posix::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return block;
}

HLOCAL LocalFree(HLOCAL memory) {
    std::free(memory);
    return nullptr;
}

}  // namespace win
