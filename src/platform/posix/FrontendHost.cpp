#include "platform/FrontendHost.h"

#include <csignal>
#include <system_error>

namespace win::launcher {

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
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace win::launcher
