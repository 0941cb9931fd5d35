// The simulated machine the POSIX stand-ins work on: a folder named by BROWSEAGENT_MACHINE.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace win::posix {

// The machine folder; none when BROWSEAGENT_MACHINE is unset or empty. Read at every call, so tests
// can switch machines.
std::optional<std::filesystem::path> MachineDir();

// "C:\A\B" (either slash, drive letter in any case) to <machine>/drive_c/A/B, letter case kept;
// none for a path that is not on drive C: or when there is no machine.
std::optional<std::filesystem::path> MapWindowsPath(std::u16string_view windowsPath);

// Where the FrontEnd's pipe "\\.\pipe\NAME" lives: <machine>/pipes/NAME (a FIFO).
std::optional<std::filesystem::path> PipePath(std::u16string_view pipeName);

// Where the named event NAME lives: <machine>/objects/NAME (a lock file).
std::optional<std::filesystem::path> NamedObjectPath(std::u16string_view objectName);

}  // namespace win::posix
