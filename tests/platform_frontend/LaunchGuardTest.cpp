// What a launch guards against: a program that neither connects nor exits is given up on and ended with
// what it started; the agent lets the pipe's server identify it and no more; an elevated start goes
// through the consent prompt only where the FrontEnd is not elevated, and a declined prompt starts nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/Kernel32.h"
#include "platform/frontend/AgentLauncher.h"
#include "platform/frontend/Elevation.h"
#include "platform/frontend/posix/PipeServer.h"
#include "platform/posix/SessionFaults.h"
#include "seams/CallRecording.h"
#include "seams/FaultSite.h"
#include "support/AgentRun.h"
#include "support/ConfigText.h"
#include "support/TempMachine.h"

namespace win::launcher {
namespace {

using namespace std::chrono_literals;

constexpr char16_t PipeName[] = u"__BrowseIIsPipe__";

int ProcessIdIn(const std::filesystem::path& file) {
    std::ifstream in(file);
    int id = 0;
    in >> id;
    return id;
}

// Bounded: a process ended by its group's signal is gone within moments, reaped by whoever its parent is.
bool GoneWithinFiveSeconds(int processId) {
    const std::filesystem::path entry = "/proc/" + std::to_string(processId);
    for (int i = 0; i < 500; ++i) {
        if (!std::filesystem::exists(entry)) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

bool AppearsWithinFiveSeconds(const std::filesystem::path& file) {
    for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i) std::this_thread::sleep_for(10ms);
    return std::filesystem::exists(file);
}

TEST(LaunchGuardTest, AProgramThatNeitherConnectsNorExitsIsGivenUpOnAndEnded) {
    const testsupport::TempMachine machine;
    const auto child = machine.Path() / "child";
    AgentLaunch launch;
    launch.machineDir = machine.Dir();
    launch.agentPath = "/bin/sh";
    // It ignores the pipe, and what it starts ignores it too.
    launch.arguments = {"-c", "sleep 60 & echo $! > '" + child.string() + "'; wait"};
    launch.connectWait = 500ms;
    const auto started = std::chrono::steady_clock::now();
    try {
        RunAgent(launch);
        ADD_FAILURE() << "the run was not given up";
    } catch (const AgentSilent& silent) {
        EXPECT_STREQ(silent.what(),
                     "the agent /bin/sh neither connected to the pipe nor exited within 0.5 s, and was ended");
    }
    // Bounded by the wait and the grace time of the end, with room for a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 20s);
    ASSERT_TRUE(AppearsWithinFiveSeconds(child));
    EXPECT_TRUE(GoneWithinFiveSeconds(ProcessIdIn(child))) << "what the program started was left running";
}

TEST(LaunchGuardTest, AnAgentThatConnectsIsNotGivenUp) {
    testsupport::TempMachine machine;
    machine.InstallIis(10, 0);
    machine.WriteConfig(testsupport::ConfigWith("<site name=\"A\" id=\"1\" />"));
    AgentLaunch launch = testsupport::LaunchOn(machine, testsupport::ListingMode::Sites);
    launch.connectWait = 10s;
    const AgentOutcome outcome = RunAgent(launch);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.connected);
}

// The server of the pipe learns from the client's open how far it may act as the client.
TEST(LaunchGuardTest, TheAgentLetsThePipesServerIdentifyItAndNoMore) {
    testsupport::TempMachine machine;
    machine.InstallIis(10, 0);
    machine.WriteConfig(testsupport::ConfigWith("<site name=\"A\" id=\"1\" />"));
    posix::PipeServer server(machine.Path(), PipeName);
    AgentLaunch launch = testsupport::LaunchOn(machine, testsupport::ListingMode::Sites);
    launch.servePipe = false;
    const AgentOutcome outcome = RunAgent(launch);
    ASSERT_EQ(outcome.exitCode, 0);
    const auto client = server.ConnectedClient();
    ASSERT_TRUE(client.has_value());
    EXPECT_EQ(client->impersonationLevel, 1);  // SecurityIdentification
    EXPECT_FALSE(server.ReadToEnd(2000).empty());
}

TEST(LaunchGuardTest, APipeClientAllowsWhatItsFlagsSay) {
    const struct {
        const char* what;
        DWORD flags;
        int level;  // -1: refused
    } cases[] = {
        {"no quality of service: full impersonation", FILE_ATTRIBUTE_NORMAL, 2},
        {"identification", FILE_ATTRIBUTE_NORMAL | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, 1},
        {"anonymous", SECURITY_SQOS_PRESENT | SECURITY_ANONYMOUS, 0},
        {"a level without SECURITY_SQOS_PRESENT", SECURITY_IDENTIFICATION, -1},
        {"an attribute the pipe clients do not pass", 0x40000000u, -1},  // FILE_FLAG_OVERLAPPED
    };
    testsupport::TempMachine machine;
    testsupport::ScopedMachineVariable machineVariable{machine.Dir()};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        posix::PipeServer server(machine.Path(), PipeName);
        const HANDLE pipe = CreateFileW(u"\\\\.\\pipe\\__BrowseIIsPipe__", GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, test.flags, nullptr);
        if (test.level < 0) {
            EXPECT_EQ(pipe, INVALID_HANDLE_VALUE);
            EXPECT_EQ(GetLastError(), 87u);  // ERROR_INVALID_PARAMETER
            continue;
        }
        ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
        const auto client = server.ConnectedClient();
        ASSERT_TRUE(client.has_value());
        EXPECT_EQ(client->impersonationLevel, test.level);
        CloseHandle(pipe);
    }
}

class ElevationTest : public testing::Test {
protected:
    ElevationTest() {
        seams::ResetFaults();
        seams::SetCallRecording(true);
        seams::ClearRecordedCalls();
        machine.InstallIis(10, 0);
        machine.WriteConfig(testsupport::ConfigWith("<site name=\"A\" id=\"1\" />"));
        launch = testsupport::LaunchOn(machine, testsupport::ListingMode::Sites);
        launch.elevate = true;
    }
    ~ElevationTest() override {
        seams::ResetFaults();
        seams::SetCallRecording(false);
    }

    bool PromptShown() const {
        for (const std::string& call : seams::RecordedCalls())
            if (call == "ShellExecuteExW(runas)") return true;
        return false;
    }

    testsupport::TempMachine machine;
    AgentLaunch launch;
};

TEST_F(ElevationTest, AnElevatedFrontEndStartsTheAgentDirectly) {
    EXPECT_TRUE(ProcessIsElevated());
    const AgentOutcome outcome = RunAgent(launch);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_FALSE(PromptShown());
}

// The pipe takes the agent started through the prompt as its own, as it takes one started directly.
TEST_F(ElevationTest, NotElevatedTheAgentIsStartedThroughTheConsentPromptAndServed) {
    seams::ArmFault(posix::faults::TokenElevation, 0);
    EXPECT_FALSE(ProcessIsElevated());
    const AgentOutcome outcome = RunAgent(launch);
    EXPECT_TRUE(PromptShown());
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.connected);
    EXPECT_FALSE(testsupport::Decoded(outcome).records->empty());
}

TEST_F(ElevationTest, ADeclinedPromptStartsNothingAndSaysWhy) {
    seams::ArmFault(posix::faults::TokenElevation, 0);
    seams::ArmFault(posix::faults::ConsentPrompt, 0);
    try {
        RunAgent(launch);
        ADD_FAILURE() << "the agent was started";
    } catch (const ElevationDeclined& declined) {
        EXPECT_STREQ(declined.what(),
                     "BrowseAgent must run as an administrator to list IIS, and the consent prompt was declined or "
                     "no administrator's credentials were given");
    }
    // Shown once, and declined: the exception is all there is, no agent.
    EXPECT_TRUE(PromptShown());
    // The pipe was released: the next launch serves it at once.
    seams::ResetFaults();
    EXPECT_EQ(RunAgent(launch).exitCode, 0);
}

TEST_F(ElevationTest, ALaunchThatDoesNotAskIsNeverElevated) {
    seams::ArmFault(posix::faults::TokenElevation, 0);
    launch.elevate = false;
    EXPECT_EQ(RunAgent(launch).exitCode, 0);
    EXPECT_FALSE(PromptShown());
}

}  // namespace
}  // namespace win::launcher
