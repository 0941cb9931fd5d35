#include "frontend/Defaults.h"

#include "frontend/FrontendHost.h"

namespace browse::frontend {

std::filesystem::path DefaultAgent() {
    return win::launcher::ProgramFolder() / BROWSEAGENT_AGENT_NAME;
}

std::filesystem::path DemoMachine() {
    return (win::launcher::ProgramFolder() / BROWSEAGENT_DEMO_FROM_PROGRAM).lexically_normal();
}

}  // namespace browse::frontend
