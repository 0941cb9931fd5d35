// Reads the configuration file into memory, answering as the configuration system does when it
// cannot: a path that names no file (a directory included) is 0x80070002, a file that cannot be
// opened for reading 0x80070005.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/WinTypes.h"

namespace confighost {

win::HRESULT ReadConfigFile(const std::filesystem::path& file, std::vector<char>& bytes);

}  // namespace confighost
