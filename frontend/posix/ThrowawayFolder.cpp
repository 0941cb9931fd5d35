#include "frontend/ThrowawayFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/frontend/posix/TemporaryFolder.h"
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
    const fs::path base = posix::UsableTemporaryFolder();
    std::string pattern = (base / (prefix + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkdtemp makes the folder 0700: private from its first moment.
    if (::mkdtemp(name.data()) == nullptr)
        throw std::runtime_error("cannot make a folder in the temporary folder " + posix::TemporaryFolderName() + ": " +
                                 std::strerror(errno));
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

void WritePrivateFile(const fs::path& file, std::string_view bytes) {
    posix::Descriptor out(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!out) Raise("cannot create", file, errno);
    while (!bytes.empty()) {
        const ssize_t written = ::write(out.Get(), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            const int reason = written < 0 ? errno : ENOSPC;
            ::unlink(file.c_str());
            Raise("cannot write", file, reason);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::close(out.Detach()) != 0) {
        const int reason = errno;
        ::unlink(file.c_str());
        Raise("cannot write", file, reason);
    }
}

void CopyToPrivateFile(const fs::path& from, const fs::path& to) {
    posix::Descriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in) Raise("cannot open", from, errno);
    posix::Descriptor out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!out) Raise("cannot create", to, errno);
    const auto fail = [&to](const char* what, const fs::path& path, int reason) {
        ::unlink(to.c_str());
        Raise(what, path, reason);
    };
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fail("cannot read", from, errno);
        if (got == 0) break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t written = ::write(out.Get(), buffer + done, static_cast<std::size_t>(got - done));
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) fail("cannot write", to, written < 0 ? errno : ENOSPC);
            done += written;
        }
    }
    if (::close(out.Detach()) != 0) fail("cannot write", to, errno);
}

std::size_t RemoveAbandonedFolders(const std::string& prefix) {
    std::error_code error;
    fs::directory_iterator entries(posix::TemporaryFolder(), error);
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
