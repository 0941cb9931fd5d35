// The agent program of the Windows build: the system's registry names the configuration system's server,
// so the program registers none of its own.
#include "agent/ProgramServers.h"

namespace browse {

void RegisterProgramServers() {}

}  // namespace browse
