// A Windows command line made from a program name and its arguments, so that CommandLineToArgvW (and the
// C runtime) split it back into exactly them: the line the POSIX build's GetCommandLineW answers, and the
// one the Windows launcher hands to CreateProcessW.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace win {

// One argument as CommandLineToArgvW will split it back: left alone unless it is empty or holds a blank,
// tab, line feed, vertical tab or double quote; then it stands in double quotes, with every embedded
// quote escaped by a backslash and the backslashes before a quote (or the closing quote) doubled.
std::u16string QuoteArgument(std::u16string_view argument);

// The program name is split by other rules (no escapes; it ends at the next quote if it starts with
// one), so it is only put in quotes when it holds a blank or a tab.
std::u16string QuoteProgramName(std::u16string_view program);

// The program name and the arguments joined by single blanks.
std::u16string JoinCommandLine(const std::vector<std::u16string>& argv);

}  // namespace win
