#include "platform/CommandLineText.h"

#include <cstddef>

namespace win {
namespace {

bool NeedsQuotes(std::u16string_view argument) {
    return argument.empty() || argument.find_first_of(u" \t\n\v\"") != std::u16string_view::npos;
}

}  // namespace

std::u16string QuoteArgument(std::u16string_view argument) {
    if (!NeedsQuotes(argument)) return std::u16string(argument);
    std::u16string quoted = u"\"";
    std::size_t backslashes = 0;
    for (char16_t c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes only escape when a quote follows them: then each needs its own escape.
        const std::size_t copies = c == u'"' ? backslashes * 2 + 1 : backslashes;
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
    std::u16string quoted;
    quoted.reserve(program.size() + 2);
    quoted += u'"';
    quoted += program;
    quoted += u'"';
    return quoted;
}

std::u16string JoinCommandLine(const std::vector<std::u16string>& argv) {
    std::u16string line;
    for (std::size_t i = 0; i < argv.size(); ++i) {
        if (i > 0) line += u' ';
        line += i == 0 ? QuoteProgramName(argv[i]) : QuoteArgument(argv[i]);
    }
    return line;
}

}  // namespace win
