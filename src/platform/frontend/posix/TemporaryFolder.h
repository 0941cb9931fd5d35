// The system's temporary folder as the frontend's programs name it in their messages.
#pragma once

#include <filesystem>
#include <string>

namespace win::posix {

// TMPDIR when it is set and not empty, else /tmp: an empty TMPDIR names no folder, and is taken as unset.
std::filesystem::path TemporaryFolder();

// How a message names it: "TMPDIR=<value>", or "/tmp (TMPDIR is not set)".
std::string TemporaryFolderName();

// The temporary folder; raises std::runtime_error naming it, with the system's reason, when it is not a
// folder that can be used.
std::filesystem::path UsableTemporaryFolder();

}  // namespace win::posix
