// The agent program of the POSIX build: the configuration host serves the admin manager in process.
#include "agent/ProgramServers.h"
#include "confighost/InProcessServer.h"

namespace browse {

void RegisterProgramServers() {
    confighost::RegisterInProcessServer();
}

}  // namespace browse
