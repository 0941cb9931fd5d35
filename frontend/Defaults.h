// What the frontend starts and lists when it is not told: found from the folder of the running program,
// so that installed or copied programs find each other.
#pragma once

#include <filesystem>

namespace browse::frontend {

// The agent program beside the frontend.
std::filesystem::path DefaultAgent();

// The demo machine: share/browseagent/machines/demo beside the program's folder, where an installation
// puts it next to bin/ (a build folder links it to the source tree's machines/demo in the same place).
std::filesystem::path DemoMachine();

}  // namespace browse::frontend
