// --config puts the file into the throwaway machine without copying a hosting server's hundred megabytes
// where it can: whatever way it takes, the agent reads the file's bytes, and the file itself is left as
// it was when the machine goes, also when it is named through a link.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frontend/FrontendProcess.h"

namespace frontendtest {
namespace {

namespace fs = std::filesystem;

const std::string Configuration =
    "<configuration><system.applicationHost><sites><site name=\"S\" id=\"1\"/></sites>"
    "</system.applicationHost></configuration>";

class FrontendConfigPlacementTest : public testing::Test {
protected:
    Finished List(const fs::path& config) {
        return RunFrontend({"--config", config.string(), "--agent", FakeAgentExe(), "--format", "raw"},
                           {{"BROWSEAGENT_FAKE_AGENT_DIR", control.Path().string()}});
    }

    TempFolder spare;
    TempFolder control;
};

TEST_F(FrontendConfigPlacementTest, TheAgentReadsTheFileWhichOutlivesTheMachine) {
    const fs::path config = spare.Path() / "applicationHost.config";
    WriteFileBytes(config, Configuration);
    const fs::path link = spare.Path() / "through a link.config";
    fs::create_symlink(config, link);
    for (const fs::path& named : {config, link}) {
        const Finished run = List(named);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(ReadFileBytes(control.Path() / "seen_applicationHost.config"), Configuration);
        EXPECT_FALSE(fs::exists(ReadFileBytes(control.Path() / "machine")));
        EXPECT_EQ(ReadFileBytes(config), Configuration) << named;
        EXPECT_TRUE(fs::is_symlink(link));
    }
}

}  // namespace
}  // namespace frontendtest
