// The lister as a program: what it lists is what the agent lists, in the order asked; it starts nothing
// its command line names, and says by its exit code what it could not do.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "msi/ListingFrames.h"
#include "support/AgentRun.h"
#include "support/ConfigText.h"
#include "support/Paths.h"
#include "support/TempMachine.h"

namespace {

namespace fs = std::filesystem;
using browse::picker::ParseFrames;
using browse::picker::PickerKind;
using win::launcher::AgentLaunch;

constexpr char16_t PipeName[] = u"__BrowseIIsLister__.test";

class ListerTest : public testing::Test {
protected:
    ListerTest() {
        machine.InstallIis(10, 0);
        machine.WriteConfig(
            testsupport::ConfigWith(R"(<site name="A" id="1" />)", R"(<add name="P" managedRuntimeVersion="v4.0" />)"));
    }

    // The lister from a folder of its own, beside the agent unless `withAgent` is false.
    AgentLaunch Lister(std::vector<std::string> arguments, bool withAgent = true) {
        const fs::path folder = machine.Path() / "lister";
        fs::create_directories(folder);
        if (withAgent && !fs::exists(folder / "BrowseAgent.exe"))
            fs::create_symlink(testsupport::LaunchOn(machine, testsupport::ListingMode::Sites).agentPath,
                               folder / "BrowseAgent.exe");
        if (!fs::exists(folder / "BrowseIisLister.exe"))
            fs::create_symlink(testpaths::ListerExe(), folder / "BrowseIisLister.exe");
        AgentLaunch launch;
        launch.agentPath = (folder / "BrowseIisLister.exe").string();
        launch.arguments = std::move(arguments);
        launch.machineDir = machine.Dir();
        launch.pipeName = PipeName;
        return launch;
    }

    testsupport::TempMachine machine;
};

TEST_F(ListerTest, ListsWhatTheAgentListsInTheOrderAsked) {
    const auto outcome = win::launcher::RunAgent(Lister({"__BrowseIIsLister__.test", "pools", "sites"}));
    ASSERT_EQ(outcome.exitCode, 0);
    const auto frames = ParseFrames(outcome.bytes);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].kind, PickerKind::AppPools);
    EXPECT_EQ(frames[1].kind, PickerKind::Sites);
    EXPECT_TRUE(frames[0].listed && frames[1].listed);
    EXPECT_EQ(frames[0].bytes, testsupport::RunAgent(machine, testsupport::ListingMode::AppPools).outcome.bytes);
    EXPECT_EQ(frames[1].bytes, testsupport::RunAgent(machine, testsupport::ListingMode::Sites).outcome.bytes);
}

TEST_F(ListerTest, WithoutItsAgentSaysSoForEachList) {
    const auto outcome = win::launcher::RunAgent(Lister({"__BrowseIIsLister__.test", "sites", "pools"}, false));
    ASSERT_EQ(outcome.exitCode, 0);
    const auto frames = ParseFrames(outcome.bytes);
    ASSERT_EQ(frames.size(), 2u);
    for (const auto& frame : frames) {
        EXPECT_FALSE(frame.listed);
        EXPECT_EQ(frame.bytes.rfind("BrowseIisLister carries no agent: no ", 0), 0u) << frame.bytes;
    }
}

// Nothing but a pipe and lists: a program named where a list belongs is refused, never started.
TEST_F(ListerTest, RefusesAnyOtherCommandLine) {
    const fs::path marker = machine.Path() / "started";
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        bool servePipe;
        int exitCode;
    } cases[] = {
        {"nothing", {}, true, 2},
        {"a pipe and no list", {"__BrowseIIsLister__.test"}, true, 2},
        {"a program among the lists",
         {"__BrowseIIsLister__.test", "sites", "/usr/bin/touch", marker.string()},
         true,
         2},
        {"no pipe to write to", {"__BrowseIIsLister__.test", "sites"}, false, 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        AgentLaunch launch = Lister(test.arguments);
        launch.servePipe = test.servePipe;
        const auto outcome = win::launcher::RunAgent(launch);
        EXPECT_EQ(outcome.exitCode, test.exitCode);
        EXPECT_EQ(outcome.bytes, "");
    }
    EXPECT_FALSE(fs::exists(marker));
}

}  // namespace
