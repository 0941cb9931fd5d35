// Linked into the test programs that create the admin manager through CoCreateInstance, as the agent
// does: the configuration host is registered as its in-process server before any test runs, as the
// agent program of this build registers it at its start.
#include "confighost/InProcessServer.h"

namespace {

const bool hostRegistered = (confighost::RegisterInProcessServer(), true);

}  // namespace
