#include "platform/FrontendHost.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

#include "platform/windows/SystemHeaders.h"

namespace win::launcher {

bool ListsMachineFolders() {
    return false;
}

std::filesystem::path ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    // No path on Windows is longer than this; past it the system is not answering sensibly.
    while (path.size() <= 32768) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return std::filesystem::path(path).parent_path();
        }
        path.resize(path.size() * 2);
    }
    return {};
}

void SetBinaryStandardOutput() {
    std::fflush(stdout);
    ::_setmode(::_fileno(stdout), _O_BINARY);
}

// A write to a pipe nobody reads fails on Windows; nothing ends the process for it.
void KeepRunningWhenOutputCloses() {}

}  // namespace win::launcher
