#include "platform/frontend/posix/PipeServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "platform/Utf.h"
#include "platform/frontend/AgentLauncher.h"

namespace win::posix {
namespace {

namespace fs = std::filesystem;

constexpr std::chrono::milliseconds LockPoll{20};

[[noreturn]] void Raise(const std::string& what, const fs::path& path, int error) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(error));
}

// The pipes folder is this user's alone: nobody else may put a writer on the pipe or a file in its way.
// A folder left open to others by an older FrontEnd is closed again; one that is not ours is refused.
void MakePrivateFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) Raise("cannot create", folder, errno);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) Raise("cannot look at", folder, errno);
    if (!S_ISDIR(info.st_mode)) throw std::runtime_error(folder.string() + " is not a folder");
    if (info.st_uid != ::geteuid())
        throw std::runtime_error(folder.string() + " belongs to another user, who may be listing this machine");
    if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) Raise("cannot make private", folder, errno);
}

std::string Seconds(std::chrono::milliseconds wait) {
    const auto tenths = (wait.count() + 50) / 100;
    return std::to_string(tenths / 10) + (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "") + " s";
}

// Held by the server from before it makes the FIFO until after it has removed it.
Descriptor TakeLock(const fs::path& file, const fs::path& machineDir, std::chrono::milliseconds busyWait,
                    const std::function<bool()>& stopRequested) {
    Descriptor lock(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock) Raise("cannot open", file, errno);
    const auto deadline = std::chrono::steady_clock::now() + busyWait;
    while (FlockRetrying(lock.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) Raise("cannot lock", file, errno);
        if (stopRequested && stopRequested()) throw launcher::RunStopped();
        if (std::chrono::steady_clock::now() >= deadline)
            throw launcher::MachineBusy("machine busy: another FrontEnd is listing " + machineDir.string() +
                                        " (waited " + Seconds(busyWait) + ")");
        std::this_thread::sleep_for(LockPoll);
    }
    return lock;
}

Descriptor OpenReader(const fs::path& fifo) {
    // Non-blocking: opening for reading must not wait for a writer, and reads must not either.
    return Descriptor(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
}

}  // namespace

PipeServer::PipeServer(const fs::path& machineDir, std::u16string_view pipeName, std::chrono::milliseconds busyWait,
                       const std::function<bool()>& stopRequested) {
    const fs::path folder = machineDir / "pipes";
    const std::string name = Utf16ToUtf8(pipeName);
    MakePrivateFolder(folder);
    lock_ = TakeLock(folder / (name + ".lock"), machineDir, busyWait, stopRequested);
    fifo_ = folder / name;
    claim_ = folder / (name + ".client");
    // A FIFO or a claim left behind by a FrontEnd that died serves nobody; start afresh.
    if (::unlink(fifo_.c_str()) != 0 && errno != ENOENT) Raise("cannot remove", fifo_, errno);
    if (::unlink(claim_.c_str()) != 0 && errno != ENOENT) Raise("cannot remove", claim_, errno);
    if (::mkfifo(fifo_.c_str(), 0600) != 0) Raise("cannot create the pipe", fifo_, errno);
    reader_ = OpenReader(fifo_);
    if (!reader_) {
        const int saved = errno;
        ::unlink(fifo_.c_str());
        Raise("cannot open the pipe", fifo_, saved);
    }
}

PipeServer::~PipeServer() {
    Close();
}

void PipeServer::Close() {
    if (!reader_) return;
    reader_.Reset();
    ::unlink(fifo_.c_str());
    ::unlink(claim_.c_str());
}

// Before any writer has come, the read end of a FIFO reports nothing (no hang-up) on Linux, so polling
// tells "not yet connected" apart from "connected and gone".
PipeServer::Event PipeServer::Read(std::string& out, std::size_t maxBytes, int timeoutMs) {
    if (!reader_ || ended_) return ended_ ? Event::End : Event::Idle;
    pollfd state{reader_.Get(), POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&state, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) return Event::Idle;
    connected_ = true;
    if (maxBytes == 0 && (state.revents & POLLIN) != 0) return Event::Data;
    char buffer[65536];
    const size_t wanted = maxBytes < sizeof buffer ? maxBytes : sizeof buffer;
    const ssize_t got = ::read(reader_.Get(), buffer, wanted);
    if (got > 0) {
        out.append(buffer, static_cast<size_t>(got));
        return Event::Data;
    }
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return Event::Idle;
    ended_ = true;
    return Event::End;
}

PipeServer::Event PipeServer::Drain(std::string& out, int timeoutMs) {
    const Event first = Read(out, static_cast<size_t>(-1), timeoutMs);
    if (first != Event::Data) return first;
    while (Read(out, static_cast<size_t>(-1), 0) == Event::Data) {
    }
    return Event::Data;
}

std::size_t PipeServer::Widen(std::size_t bytes) {
    if (!reader_) return 0;
    const int wanted = bytes > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(bytes);
    ::fcntl(reader_.Get(), F_SETPIPE_SZ, wanted);  // refused above the system's limit; the size stays then
    const int size = ::fcntl(reader_.Get(), F_GETPIPE_SZ);
    return size > 0 ? static_cast<std::size_t>(size) : 0;
}

std::string PipeServer::ReadToEnd(int timeoutMs) {
    std::string bytes;
    while (Read(bytes, static_cast<size_t>(-1), timeoutMs) != Event::Idle && !ended_) {
    }
    return bytes;
}

// A client writes its claim before its first byte, so whatever has been read from the pipe by the time
// this is asked was written under the claim it finds; once known, the claim holds until Disconnect.
std::optional<PipeServer::Client> PipeServer::ConnectedClient() {
    if (client_ || !reader_) return client_;
    Descriptor file(::open(claim_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!file) return std::nullopt;
    char text[64];
    const ssize_t got = ::read(file.Get(), text, sizeof text);
    if (got <= 0) return std::nullopt;
    const char* end = text + got;
    Client client;
    const auto pid = std::from_chars(text, end, client.processId);
    if (pid.ec != std::errc() || pid.ptr == end || *pid.ptr != ' ') return std::nullopt;
    if (std::from_chars(pid.ptr + 1, end, client.processGroup).ec != std::errc()) return std::nullopt;
    client_ = client;
    return client_;
}

// A fresh reader is opened before the old one goes, so the pipe is never without one (a writer would
// fail meanwhile); it has not seen the last writer leave, so it reports no end until the next one does.
void PipeServer::Disconnect() {
    if (!reader_) return;
    Descriptor fresh = OpenReader(fifo_);
    if (!fresh) {
        Close();
        return;
    }
    reader_ = std::move(fresh);
    ::unlink(claim_.c_str());
    client_.reset();
    ended_ = false;
}

}  // namespace win::posix
