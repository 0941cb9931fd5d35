#include "platform/posix/CommandLine.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CommandLineText.h"
#include "platform/Kernel32.h"
#include "platform/Utf.h"

namespace win::posix {
namespace {

// The arguments the process was started with, as the kernel keeps them: NUL-terminated, one after another.
std::vector<std::u16string> ProcessArguments() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string raw{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<std::u16string> argv;
    size_t start = 0;
    while (start < raw.size()) {
        size_t end = raw.find('\0', start);
        if (end == std::string::npos) end = raw.size();
        argv.push_back(Utf8ToUtf16(std::string_view(raw).substr(start, end - start)));
        start = end + 1;
    }
    return argv;
}

struct CommandLineState {
    std::once_flag built;
    std::u16string own;  // built once, on first use, and kept for the life of the process
    std::optional<std::u16string> overridden;
};

CommandLineState& State() {
    static CommandLineState state;
    return state;
}

}  // namespace

void OverrideCommandLine(std::optional<std::u16string> commandLine) {
    State().overridden = std::move(commandLine);
}

}  // namespace win::posix

namespace win {

LPWSTR GetCommandLineW() {
    posix::CommandLineState& state = posix::State();
    if (state.overridden) return state.overridden->data();
    std::call_once(state.built, [&state] { state.own = JoinCommandLine(posix::ProcessArguments()); });
    return state.own.data();
}

}  // namespace win
