// The configuration host as the in-process server of the IIS admin manager's class on the simulated
// machine, as Windows would find the real configuration system through its registry.
#pragma once

namespace confighost {

// Registers the admin manager's class in the simulated system's class table: CoCreateInstance then
// creates an admin manager that reads the machine's applicationHost.config. Called at a program's start.
void RegisterInProcessServer();

}  // namespace confighost
