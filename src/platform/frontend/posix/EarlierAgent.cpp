#include "platform/frontend/posix/EarlierAgent.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/Utf.h"
#include "platform/frontend/posix/MachineOwner.h"
#include "platform/posix/Descriptor.h"

namespace win::posix {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Raise(const std::string& what, const fs::path& path, int error) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(error));
}

// The modes the agent's event gives them, less the umask.
constexpr mode_t FolderMode = 0777;
constexpr mode_t EventFileMode = 0666;

Descriptor OpenObjectsFolder(const fs::path& folder, const fs::path& machineDir) {
    if (::mkdir(folder.c_str(), FolderMode) != 0 && errno != EEXIST) Raise("cannot create", folder, errno);
    Descriptor handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!handle) Raise("cannot open", folder, errno);
    GiveToMachineOwner(handle.Get(), folder, machineDir);
    return handle;
}

// Whether another handle holds the event's file. The test's own lock goes with the file's descriptor.
bool HeldByAnother(const fs::path& file, int folder, const fs::path& machineDir) {
    const Descriptor object(::openat(folder, file.filename().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, EventFileMode));
    if (!object) Raise("cannot open", file, errno);
    GiveToMachineOwner(object.Get(), file, machineDir);
    if (FlockRetrying(object.Get(), LOCK_EX | LOCK_NB) == 0) return false;
    if (errno != EWOULDBLOCK) Raise("cannot lock", file, errno);
    return true;
}

// Creators of the event take turns on the folder's lock; so does this test, so that no agent that starts
// meanwhile takes it for an agent already running.
bool EventExists(int folder, const fs::path& file, const fs::path& machineDir) {
    if (FlockRetrying(folder, LOCK_EX) != 0) Raise("cannot lock", file.parent_path(), errno);
    try {
        const bool exists = HeldByAnother(file, folder, machineDir);
        ::flock(folder, LOCK_UN);
        return exists;
    } catch (...) {
        ::flock(folder, LOCK_UN);
        throw;
    }
}

}  // namespace

void WaitWhileAnEarlierAgentRuns(const fs::path& machineDir, std::u16string_view eventName, const BusyWait& busy) {
    const fs::path folder = machineDir / "objects";
    const fs::path file = folder / Utf16ToUtf8(eventName);
    const Descriptor handle = OpenObjectsFolder(folder, machineDir);
    while (EventExists(handle.Get(), file, machineDir))
        busy.Pause("an agent started earlier still runs on " + machineDir.string());
}

}  // namespace win::posix
