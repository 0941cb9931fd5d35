#include "support/Paths.h"

namespace testpaths {

std::string AgentExe() {
    return BROWSEAGENT_EXE;
}
std::string FrontendExe() {
    return BROWSEAGENT_FRONTEND_EXE;
}
std::string FakeAgentExe() {
    return BROWSEAGENT_FAKE_AGENT_EXE;
}
std::string ListerExe() {
    return BROWSEAGENT_LISTER_EXE;
}
std::string TestData() {
    return BROWSEAGENT_TEST_DATA;
}
std::string DemoMachine() {
    return BROWSEAGENT_DEMO_MACHINE;
}

}  // namespace testpaths
