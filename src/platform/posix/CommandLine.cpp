#include "platform/posix/CommandLine.h"

#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/Kernel32.h"
#include "platform/Utf.h"

namespace win::posix {
namespace {

bool NeedsQuotes(std::u16string_view argument) {
    return argument.empty() || argument.find_first_of(u" \t\n\v\"") != std::u16string_view::npos;
}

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

std::u16string QuoteArgument(std::u16string_view argument) {
    if (!NeedsQuotes(argument)) return std::u16string(argument);
    std::u16string quoted = u"\"";
    size_t backslashes = 0;
    for (char16_t c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes only escape when a quote follows them: then each needs its own escape.
        const size_t copies = c == u'"' ? backslashes * 2 + 1 : backslashes;
        quoted.append(copies, u'\\');
        quoted += c;
        backslashes = 0;
    }
    quoted.append(backslashes * 2, u'\\');
    quoted += u'"';
    return quoted;
}

std::u16string QuoteProgramName(std::u16string_view program) {
    if (!program.empty() && program.find_first_of(u" \t") == std::u16string_view::npos) return std::u16string(program);
    return u"\"" + std::u16string(program) + u"\"";
}

std::u16string JoinCommandLine(const std::vector<std::u16string>& argv) {
    std::u16string line;
    for (size_t i = 0; i < argv.size(); ++i) {
        if (i > 0) line += u' ';
        line += i == 0 ? QuoteProgramName(argv[i]) : QuoteArgument(argv[i]);
    }
    return line;
}

void OverrideCommandLine(std::optional<std::u16string> commandLine) {
    State().overridden = std::move(commandLine);
}

}  // namespace win::posix

namespace win {

LPWSTR GetCommandLineW() {
    posix::CommandLineState& state = posix::State();
    if (state.overridden) return state.overridden->data();
    std::call_once(state.built, [&state] { state.own = posix::JoinCommandLine(posix::ProcessArguments()); });
    return state.own.data();
}

}  // namespace win
