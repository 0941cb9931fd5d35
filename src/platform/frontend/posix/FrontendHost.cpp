#include "platform/frontend/FrontendHost.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>

#include "platform/posix/BrokenPipe.h"

namespace win::launcher {
namespace {

volatile std::sig_atomic_t caughtSignal = 0;

extern "C" void NoteSignal(int signal) {
    if (caughtSignal == 0) caughtSignal = signal;
}

}  // namespace

bool ListsMachineFolders() {
    return true;
}

std::filesystem::path ProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

// Bytes already leave unchanged.
void SetBinaryStandardOutput() {}

void KeepRunningWhenOutputCloses() {
    posix::IgnoreBrokenPipeSignal();
}

// Standard output goes on the null device opened for reading only, so that a write to it fails (EBADF)
// as a write to the closed descriptor did.
void GuardStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = ::open("/dev/null", fd == 2 ? O_WRONLY : O_RDONLY);
        if (opened < 0 || opened == fd) continue;
        ::dup2(opened, fd);
        ::close(opened);
    }
}

OutputResult WriteStandardOutput(std::string_view bytes, std::string& reason) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (errno == EINTR && caughtSignal != 0) return OutputResult::Interrupted;
        if (errno == EINTR) continue;
        if (errno == EPIPE) return OutputResult::ReaderGone;
        reason = std::strerror(errno);
        return OutputResult::Failed;
    }
    return OutputResult::Written;
}

// Without SA_RESTART, so that a write to an output that does not take it (a full pipe nobody reads, a
// terminal on hold) is broken off by the signal instead of holding the frontend.
void CatchInterrupts() {
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    ::sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

int InterruptSignal() {
    return caughtSignal;
}

bool CanWriteInto(const std::filesystem::path& folder) {
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace win::launcher
