#include <unistd.h>

#include <cerrno>

#include "platform/Kernel32.h"
#include "platform/posix/KernelObject.h"
#include "seams/CallRecording.h"

namespace win::posix {
namespace {

// Marks an object of ours, so that a handle made up by a caller is refused instead of being used.
constexpr std::uint32_t LiveMagic = 0x4B4F424Au;

thread_local DWORD lastError = ERROR_SUCCESS;

}  // namespace

HANDLE NewHandle(ObjectKind kind, int fd) {
    return new KernelObject{LiveMagic, kind, fd};
}

KernelObject* ObjectOf(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
    auto* object = static_cast<KernelObject*>(handle);
    return object->magic == LiveMagic ? object : nullptr;
}

KernelObject* ObjectOf(HANDLE handle, ObjectKind kind) {
    KernelObject* object = ObjectOf(handle);
    return object != nullptr && object->kind == kind ? object : nullptr;
}

void SetLastError(DWORD code) {
    lastError = code;
}

DWORD ErrorFromErrno(int error) {
    switch (error) {
        case ENOENT:
        case ENXIO:
            return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EROFS:
            return ERROR_ACCESS_DENIED;
        case EPIPE:
            return ERROR_NO_DATA;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case EBADF:
            return ERROR_INVALID_HANDLE;
        default:
            return ERROR_INVALID_PARAMETER;
    }
}

}  // namespace win::posix

namespace win {

DWORD GetLastError() {
    return posix::lastError;
}

// Runs as late as process exit (the pipe holder is a static object), so it touches nothing but the
// object itself and the trivial last-error slot. A value that is no handle (null, INVALID_HANDLE_VALUE)
// is refused, as Windows does; INVALID_HANDLE_VALUE is recorded too, since no owner should ever hand over
// the failure value of CreateFileW, and tests check that none does.
BOOL CloseHandle(HANDLE object) {
    posix::KernelObject* kernelObject = posix::ObjectOf(object);
    if (kernelObject == nullptr) {
        if (object == INVALID_HANDLE_VALUE && seams::RecordingCalls())
            seams::RecordCall("CloseHandle(INVALID_HANDLE_VALUE)");
        posix::SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (kernelObject->fd >= 0) ::close(kernelObject->fd);
    kernelObject->magic = 0;
    delete kernelObject;
    return TRUE;
}

}  // namespace win
