#include "frontend/FrontendHost.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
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

constexpr int Interrupts[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t InterruptSet() {
    sigset_t signals;
    ::sigemptyset(&signals);
    for (int signal : Interrupts) ::sigaddset(&signals, signal);
    return signals;
}

// Whether standard output is a file, which takes every write whole, or something that can hold the
// frontend (a pipe, a terminal on hold).
bool OutputCanHold() {
    struct stat info {};
    return ::fstat(STDOUT_FILENO, &info) != 0 || !S_ISREG(info.st_mode);
}

// Waits until standard output takes bytes, unless a caught signal has come or comes meanwhile: the
// interrupts are held back while the flag is read and let through only inside the wait, so that one
// that comes just before it still breaks it off. False once a signal has come.
bool WaitForOutput() {
    const sigset_t interrupts = InterruptSet();
    sigset_t previous;
    ::pthread_sigmask(SIG_BLOCK, &interrupts, &previous);
    pollfd output{STDOUT_FILENO, POLLOUT, 0};
    while (caughtSignal == 0 && ::ppoll(&output, 1, nullptr, &previous) < 0 && errno == EINTR) {
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return caughtSignal == 0;
}

}  // namespace

bool ListsMachineFolders() {
    return true;
}

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

void WriteStandardError(std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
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

// A terminal is given the bytes as they come.
bool ConsoleTakesOnlyText() {
    return false;
}

// A write to a pipe that has room for it never blocks when it holds at most PIPE_BUF bytes: so the frontend
// waits for room where a signal can break the wait off, and writes no more than that. A write cut short
// by a signal is never followed by another once the signal has come.
OutputResult WriteStandardOutput(std::string_view bytes, std::string& reason) {
    const bool canHold = OutputCanHold();
    while (!bytes.empty()) {
        if (caughtSignal != 0 || (canHold && !WaitForOutput())) return OutputResult::Interrupted;
        const std::size_t size = canHold && bytes.size() > PIPE_BUF ? PIPE_BUF : bytes.size();
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), size);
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
    for (int signal : Interrupts) ::sigaction(signal, &action, nullptr);
}

int InterruptSignal() {
    return caughtSignal;
}

std::string ReadFailure(const std::filesystem::path& file) {
    const int opened = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (opened < 0) return std::strerror(errno);
    ::close(opened);
    return "";
}

bool CanWriteInto(const std::filesystem::path& folder) {
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace win::launcher
