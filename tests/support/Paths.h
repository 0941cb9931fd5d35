// Where the tests find the built programs and their data.
#pragma once

#include <string>

namespace testpaths {

std::string AgentExe();
std::string FrontendExe();
// The test-only agent of tests/support/fake_agent/.
std::string FakeAgentExe();
// The MSI picker's lister, which runs the agent beside it on the simulated machine.
std::string ListerExe();
// The project's test data folder (small configurations, the real-world ones under realworld/).
std::string TestData();
std::string DemoMachine();

}  // namespace testpaths
