#include "platform/posix/PipeServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "platform/Utf.h"

namespace win::posix {
namespace {

[[noreturn]] void Raise(const std::string& what, const std::filesystem::path& path, int error) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(error));
}

}  // namespace

PipeServer::PipeServer(const std::filesystem::path& machineDir, std::u16string_view pipeName)
    : fifo_(machineDir / "pipes" / Utf16ToUtf8(pipeName)) {
    std::error_code error;
    std::filesystem::create_directories(fifo_.parent_path(), error);
    if (error) throw std::runtime_error("cannot create " + fifo_.parent_path().string() + ": " + error.message());
    // A FIFO left behind by a FrontEnd that died serves nobody; start afresh.
    if (::unlink(fifo_.c_str()) != 0 && errno != ENOENT) Raise("cannot remove", fifo_, errno);
    if (::mkfifo(fifo_.c_str(), 0600) != 0) Raise("cannot create the pipe", fifo_, errno);
    // Non-blocking: opening for reading must not wait for a writer, and reads must not either.
    reader_.Reset(::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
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

}  // namespace win::posix
