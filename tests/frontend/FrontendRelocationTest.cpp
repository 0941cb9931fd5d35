// Copied elsewhere, the two programs still find each other and the demo machine: the agent beside the
// frontend, the demo machine in share/browseagent/machines/demo beside the programs' folder, as an
// installation lays them out.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "frontend/FrontendProcess.h"
#include "support/Paths.h"

namespace frontendtest {
namespace {

namespace fs = std::filesystem;

class FrontendRelocation : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(bin);
        fs::copy_file(testpaths::FrontendExe(), bin / "frontend");
        fs::copy_file(testpaths::AgentExe(), bin / "BrowseAgent");
    }

    void InstallDemo() const {
        fs::create_directories(demo);
        for (const char* part : {"HKLM.reg", "drive_c"})
            fs::copy(fs::path(testpaths::DemoMachine()) / part, demo / part, fs::copy_options::recursive);
    }

    Finished Run(const std::string& arguments) const {
        return RunScript("\"$COPY\" " + arguments, {{"COPY", (bin / "frontend").string()}});
    }

    TempFolder prefix;
    const fs::path bin = prefix.Path() / "bin";
    const fs::path demo = prefix.Path() / "share/browseagent/machines/demo";
};

TEST_F(FrontendRelocation, ACopiedPairListsTheDemoMachineBesideIt) {
    InstallDemo();
    const Finished run = Run("--format json");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["records"].size(), 12u);
    EXPECT_TRUE(fs::exists(demo / "pipes")) << "the demo machine beside the copy was not the one listed";
}

TEST_F(FrontendRelocation, ACopiedFrontendStartsTheAgentBesideIt) {
    TempFolder machine;
    for (const char* part : {"HKLM.reg", "drive_c"})
        fs::copy(fs::path(testpaths::DemoMachine()) / part, machine.Path() / part, fs::copy_options::recursive);
    fs::remove(bin / "BrowseAgent");
    const Finished missing = Run("--machine " + Quoted(machine.Dir()));
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.err, "frontend: no agent program at " + (bin / "BrowseAgent").string() + "\n");
    fs::copy_file(testpaths::AgentExe(), bin / "BrowseAgent");
    const Finished run = Run("--machine " + Quoted(machine.Dir()) + " --apppools --format json");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["records"].size(), 8u);
}

TEST_F(FrontendRelocation, WithoutADemoMachineItSaysWhereItLooked) {
    const Finished run = Run("");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("frontend: no demo machine at " + demo.string() + "; ", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

// An installed demo machine belongs to whoever installed it: the frontend lists it through a private
// copy instead of writing its pipe there.
TEST_F(FrontendRelocation, ADemoMachineItMayNotWriteIntoIsListedThroughACopy) {
    InstallDemo();
    fs::permissions(demo, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const Finished run = Run("--format json");
    fs::permissions(demo, fs::perms::owner_write, fs::perm_options::add);
    if (fs::exists(demo / "pipes")) GTEST_SKIP() << "this user writes into any folder (root)";
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["records"].size(), 12u);
}

}  // namespace
}  // namespace frontendtest
