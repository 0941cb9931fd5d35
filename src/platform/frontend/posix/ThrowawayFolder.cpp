#include "platform/frontend/ThrowawayFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/posix/Descriptor.h"

namespace win::launcher {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Raise(const std::string& what, const fs::path& path, int error) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(error));
}

void RemoveQuietly(const fs::path& folder) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// The owner file is locked under a name of its own and only then given its name, so that no sweep ever
// finds it unlocked while its maker lives.
posix::Descriptor HoldOwnerFile(const fs::path& folder) {
    const fs::path making = folder / (std::string(ThrowawayOwnerFile) + ".new");
    posix::Descriptor file(::open(making.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!file) Raise("cannot create", making, errno);
    if (posix::FlockRetrying(file.Get(), LOCK_EX) != 0) Raise("cannot lock", making, errno);
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::write(file.Get(), pid.data(), pid.size()) != static_cast<ssize_t>(pid.size()))
        Raise("cannot write", making, errno);
    const fs::path owner = folder / ThrowawayOwnerFile;
    if (::rename(making.c_str(), owner.c_str()) != 0) Raise("cannot rename", making, errno);
    return file;
}

// A folder of ours, not a link, with an owner file nobody holds.
bool Abandoned(const fs::path& folder) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return false;
    const fs::path owner = folder / ThrowawayOwnerFile;
    posix::Descriptor file(::open(owner.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!file) return false;
    return posix::FlockRetrying(file.Get(), LOCK_EX | LOCK_NB) == 0;
}

}  // namespace

ThrowawayFolder::ThrowawayFolder(const std::string& prefix) {
    const fs::path base = fs::temp_directory_path();
    std::string pattern = (base / (prefix + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkdtemp makes the folder 0700: private from its first moment.
    if (::mkdtemp(name.data()) == nullptr) Raise("cannot make a folder in", base, errno);
    path_ = name.data();
    try {
        ownerLock_ = HoldOwnerFile(path_).Detach();
    } catch (...) {
        RemoveQuietly(path_);
        throw;
    }
}

// The lock goes last: the folder is gone before any sweep could take it for abandoned.
ThrowawayFolder::~ThrowawayFolder() {
    RemoveQuietly(path_);
    posix::CloseDescriptor(ownerLock_);
}

std::size_t RemoveAbandonedFolders(const std::string& prefix) {
    std::error_code error;
    fs::directory_iterator entries(fs::temp_directory_path(error), error);
    std::size_t removed = 0;
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::path folder = entries->path();
        if (folder.filename().string().rfind(prefix, 0) != 0 || !Abandoned(folder)) continue;
        RemoveQuietly(folder);
        ++removed;
    }
    return removed;
}

}  // namespace win::launcher
