// Named events on the simulated machine. Every handle to the event NAME holds a shared flock on
// <machine>/objects/NAME, so the event exists exactly as long as some handle (in any process) is open,
// and the kernel drops the lock of a process that dies. A creator finds out whether it is the first by
// trying for an exclusive lock; creators take turns on a lock of the objects folder, so that test and
// the switch back to a shared lock happen as one step for every other creator.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/Kernel32.h"
#include "platform/posix/Descriptor.h"
#include "platform/posix/KernelObject.h"
#include "platform/posix/Machine.h"

namespace win {
namespace {

bool IsPlainName(std::u16string_view name) {
    if (name.empty() || name == u"." || name == u"..") return false;
    return name.find_first_of(u"/\\") == std::u16string_view::npos;
}

HANDLE Fail(DWORD code) {
    posix::SetLastError(code);
    return nullptr;
}

// Opens (creating it if needed) the lock file of `name` and holds it shared; `existed` tells whether
// another handle held it already.
int HoldObjectLock(const std::filesystem::path& file, bool& existed) {
    posix::Descriptor folder(::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0 || posix::FlockRetrying(folder.Get(), LOCK_EX) != 0) return -1;
    posix::Descriptor object(::openat(folder.Get(), file.filename().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (object.Get() < 0) return -1;
    existed = posix::FlockRetrying(object.Get(), LOCK_EX | LOCK_NB) != 0;
    if (existed && errno != EWOULDBLOCK) return -1;
    if (posix::FlockRetrying(object.Get(), LOCK_SH) != 0) return -1;
    return object.Detach();
}

}  // namespace

HANDLE CreateEventW(SECURITY_ATTRIBUTES*, BOOL, BOOL, LPCWSTR name) {
    // The event is never signalled or waited on by anyone here; only its name's existence matters.
    if (name == nullptr) {
        posix::SetLastError(ERROR_SUCCESS);
        return posix::NewHandle(posix::ObjectKind::Event, -1);
    }
    const std::u16string_view objectName(name);
    if (!IsPlainName(objectName)) return Fail(ERROR_PATH_NOT_FOUND);
    const auto file = posix::NamedObjectPath(objectName);
    if (!file) return Fail(ERROR_PATH_NOT_FOUND);
    // Only the objects folder is made, inside a machine that exists: a machine variable naming nothing
    // leaves nothing behind.
    std::error_code ignored;
    std::filesystem::create_directory(file->parent_path(), ignored);
    bool existed = false;
    const int fd = HoldObjectLock(*file, existed);
    if (fd < 0) return Fail(posix::ErrorFromErrno(errno));
    posix::SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return posix::NewHandle(posix::ObjectKind::Event, fd);
}

}  // namespace win
