// The COM servers the agent program carries inside itself. The build chooses the definition: on the
// simulated machine the program registers the configuration host (servers/SimulatedMachine.cpp); on
// Windows the system's registry names the real configuration system (servers/SystemRegistry.cpp).
#pragma once

namespace browse {

// Called once, first thing in the agent program, before COM is started.
void RegisterProgramServers();

}  // namespace browse
