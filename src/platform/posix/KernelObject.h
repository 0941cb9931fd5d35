// What a HANDLE points to on the simulated machine: a kernel object of ours, its kind and the descriptor
// that carries it (the named event's lock file, the pipe's write end).
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"

namespace win::posix {

enum class ObjectKind : std::uint32_t { Event, PipeClient };

struct KernelObject {
    std::uint32_t magic;
    ObjectKind kind;
    int fd;  // -1 when the object needs none (an unnamed event)
    // A pipe client: the last call was a write that reached the reader (see FlushFileBuffers).
    bool wroteJustNow = false;
};

// Hands out a new handle that owns `fd`.
HANDLE NewHandle(ObjectKind kind, int fd);

// The object behind a handle of ours, or null for null, INVALID_HANDLE_VALUE and a handle of another kind.
KernelObject* ObjectOf(HANDLE handle, ObjectKind kind);
KernelObject* ObjectOf(HANDLE handle);

// Sets the calling thread's last-error code, read back by GetLastError.
void SetLastError(DWORD code);

// The Windows error code for an errno value of a failed open or write.
DWORD ErrorFromErrno(int error);

}  // namespace win::posix
