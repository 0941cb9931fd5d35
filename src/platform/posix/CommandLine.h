// The seam that lets a test give the process any command line; GetCommandLineW otherwise joins the
// process's arguments (platform/CommandLineText.h).
#pragma once

#include <optional>
#include <string>

namespace win::posix {

// Test seam: from now on GetCommandLineW answers `commandLine`; nullopt goes back to the process's own.
void OverrideCommandLine(std::optional<std::u16string> commandLine);

}  // namespace win::posix
