// What a run lists, chosen from the command line.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"

namespace browse {

enum class BrowseMode : std::uint8_t { Sites, AppPools };

// AppPools exactly when the command line contains "/AppPools" anywhere (an exact, case-sensitive
// substring test, so it also matches inside a path or a longer word); otherwise Sites.
BrowseMode ChooseMode(const win::WideString& commandLine);

}  // namespace browse
