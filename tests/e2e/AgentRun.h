// Runs the real BrowseAgent against a throwaway machine through the FrontEnd's side of the pipe.
#pragma once

#include <string>
#include <vector>

#include "iis/RecordLines.h"
#include "iis/TestMachine.h"
#include "platform/frontend/AgentLauncher.h"
#include "support/ListingMode.h"
#include "support/Paths.h"

namespace iistest {

struct AgentRun {
    int exitCode = -1;
    bool connected = false;
    std::string bytes;
    std::vector<std::string> records;  // RecordLines of the stream
};

using AgentMode = testsupport::ListingMode;

inline AgentRun RunBrowseAgent(const TestMachine& machine, AgentMode mode) {
    win::launcher::AgentLaunch launch;
    launch.agentPath = testpaths::AgentExe();
    launch.machineDir = machine.Dir().string();
    launch.arguments = testsupport::AgentArguments(mode);
    const win::launcher::AgentOutcome outcome = win::launcher::RunAgent(launch);
    return {outcome.exitCode, outcome.connected, outcome.bytes, RecordLinesFromStream(outcome.bytes)};
}

inline std::string DataFile(const std::string& relative) {
    return testpaths::TestData() + "/" + relative;
}

}  // namespace iistest
