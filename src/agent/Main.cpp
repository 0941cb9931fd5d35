// BrowseAgent: lists the local IIS web sites, or with "/AppPools" its application pools, to the
// FrontEnd's pipe. The command line is read whole through GetCommandLineW, so main takes no arguments.
#include "agent/AgentEntry.h"
#include "agent/ProgramServers.h"
#include "platform/AgentProcess.h"

int main() {
    win::PrepareAgentProcess();
    browse::RegisterProgramServers();
    return browse::AgentEntry();
}
