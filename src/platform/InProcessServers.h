// The in-process COM servers of the simulated system. Windows finds a class's server through its
// registry; the POSIX stand-in of CoCreateInstance finds it in this table, which each program fills at
// its start with the servers it carries (the agent, and the tests that create the admin manager, register
// the configuration host). The platform itself knows no server: it serves what it is given.
// Only the POSIX build has the table; a Windows program registers its servers in the system's registry.
#pragma once

#include "WinTypes.h"

namespace win {

// Creates an object of the server's class and answers the interface `iid` of it in `*object`.
using CreateServerObject = HRESULT (*)(REFIID iid, void** object);

// Makes `classId` creatable in process; registering a class again replaces its server.
void RegisterInProcessServer(REFCLSID classId, CreateServerObject create);

}  // namespace win
