// Which run a command line asks for, read through the process's command line as the entry reads it.
#include <gtest/gtest.h>

#include "agent/EntryFixture.h"
#include "platform/posix/CommandLine.h"

namespace browse::testing {
namespace {

struct ModeCase {
    const char* name;
    std::u16string commandLine;
    const char* expectedRun;
};

void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << c.name;
}

const ModeCase ModeCases[] = {
    {"SwitchAsItsOwnArgument", u"BrowseAgent.exe /AppPools", "BrowseAppPools"},
    {"SwitchInsideAQuotedPath", u"\"C:\\Setup/AppPools dir\\BrowseAgent.exe\"", "BrowseAppPools"},
    {"SwitchFollowedByMoreLetters", u"BrowseAgent.exe /AppPoolsPlease", "BrowseAppPools"},
    {"SwitchInsideAnotherArgument", u"BrowseAgent.exe x/AppPools", "BrowseAppPools"},
    {"LowerCase", u"BrowseAgent.exe /apppools", "BrowseSites"},
    {"DashInsteadOfSlash", u"BrowseAgent.exe -AppPools", "BrowseSites"},
    {"NoSwitch", u"BrowseAgent.exe", "BrowseSites"},
    {"SwitchCutShort", u"BrowseAgent.exe /AppPool", "BrowseSites"},
    {"SwitchBrokenByABlank", u"BrowseAgent.exe \"/App Pools\"", "BrowseSites"},
    {"EmptyCommandLine", u"", "BrowseSites"},
};

class ModeTest : public EntryTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeTest, AppPoolsExactlyWhenTheSwitchStandsAnywhere) {
    Serve();
    win::posix::OverrideCommandLine(GetParam().commandLine);
    ASSERT_EQ(RunEntry(std::vector<BrowseItem>{}), 0);
    EXPECT_EQ(CallsNamed({"Browse"}), std::vector<std::string>{GetParam().expectedRun});
}

INSTANTIATE_TEST_SUITE_P(CommandLines, ModeTest, ::testing::ValuesIn(ModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace browse::testing
