#include "platform/FrontendHost.h"

#include <system_error>

#include "platform/posix/BrokenPipe.h"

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
    posix::IgnoreBrokenPipeSignal();
}

}  // namespace win::launcher
