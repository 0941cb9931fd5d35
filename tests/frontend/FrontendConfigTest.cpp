// --config: the frontend makes a machine around the file, with IIS 10.0 in its registry, and removes it
// afterwards, also when the listing fails or the reader of its output goes away.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "frontend/FrontendProcess.h"
#include "support/WireText.h"

namespace frontendtest {
namespace {

namespace fs = std::filesystem;

struct ConfigCase {
    const char* name;
    std::string stream;
    const char* format;
    std::string reader;           // a shell command stdout is piped into; empty: a file
    std::optional<int> exitCode;  // none: the reader's, not looked at
};

void PrintTo(const ConfigCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr char Configuration[] =
    "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<configuration><system.applicationHost><sites>"
    "<site name=\"S\" id=\"1\"/></sites></system.applicationHost></configuration>\r\n";

class FrontendConfig : public testing::TestWithParam<ConfigCase> {
protected:
    // The fake agent takes its orders from a folder named in its environment, as the throwaway machine
    // is made by the frontend and has no fake_agent/ of its own.
    Finished List() {
        WriteFileBytes(control.Path() / "stream", GetParam().stream);
        return RunFrontendInto(GetParam().reader,
                               {"--config", config.string(), "--agent", FakeAgentExe(), "--format", GetParam().format},
                               {{"BROWSEAGENT_FAKE_AGENT_DIR", control.Path().string()}});
    }

    void SetUp() override { WriteFileBytes(config, Configuration); }

    TempFolder spare;
    TempFolder control;
    const fs::path config = spare.Path() / "my site.config";
};

TEST_P(FrontendConfig, RunsTheAgentOnAThrowawayMachineAndRemovesIt) {
    const Finished run = List();
    if (GetParam().exitCode) {
        EXPECT_EQ(run.exitCode, *GetParam().exitCode) << run.err;
    }
    const std::string machine = ReadFileBytes(control.Path() / "machine");
    ASSERT_FALSE(machine.empty()) << "the agent did not run";
    EXPECT_FALSE(fs::exists(machine)) << machine;
    EXPECT_EQ(ReadFileBytes(control.Path() / "seen_applicationHost.config"), Configuration);
    const std::string registry = ReadFileBytes(control.Path() / "seen_HKLM.reg");
    EXPECT_EQ(registry.rfind("Windows Registry Editor Version 5.00\n", 0), 0u) << registry;
    EXPECT_NE(registry.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\InetStp]\n"), std::string::npos);
    EXPECT_NE(registry.find("\"MajorVersion\"=dword:0000000a\n"), std::string::npos);
    EXPECT_NE(registry.find("\"MinorVersion\"=dword:00000000\n"), std::string::npos);
}

const std::string PoolStream = wiretext::Bytes(wiretext::Pool(u"P", u"Started", u"v4.0", u"Integrated"));

INSTANTIATE_TEST_SUITE_P(
    Listings, FrontendConfig,
    testing::Values(ConfigCase{"listed", PoolStream, "json", "", 0},
                    ConfigCase{"stream_does_not_decode", "odd", "json", "", 2},
                    // Far more than a pipe holds, so the frontend is still writing when the reader quits.
                    ConfigCase{"reader_goes_away", std::string(4 << 20, 'x'), "raw", "head -c 1", std::nullopt}),
    [](const testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.name); });

// The raw bytes reach the reader while the agent still runs: the fake agent stays until the reader has
// seen the first of them, and says so in its exit code when that never happens.
TEST(FrontendRawStream, PassesTheBytesOnWhileTheAgentRuns) {
    TempFolder spare;
    TempFolder control;
    const fs::path config = spare.Path() / "applicationHost.config";
    WriteFileBytes(config, Configuration);
    const std::string stream = "first bytes, then the rest";
    WriteFileBytes(control.Path() / "stream", stream);
    WriteFileBytes(control.Path() / "hold", "");
    const std::string released = (control.Path() / "released").string();
    // dd takes exactly the bytes it is asked for, so that cat passes on all the others.
    const Finished run = RunFrontendInto("{ dd bs=1 count=5 status=none; touch '" + released + "'; cat; }",
                                         {"--config", config.string(), "--agent", FakeAgentExe(), "--format", "raw"},
                                         {{"BROWSEAGENT_FAKE_AGENT_DIR", control.Path().string()}});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, stream);
}

}  // namespace
}  // namespace frontendtest

namespace frontendtest {
namespace {

// The throwaway machine is the user's alone: its folder 0700, the registry written 0600, and the
// configuration, where it must be copied (its folder is on another file system than the temporary
// folder), a copy 0600 whatever the original allows; a hard link is the user's file itself.
TEST(FrontendThrowawayMachine, IsPrivate) {
    TempFolder control;
    const fs::path shared = "/dev/shm";
    std::error_code error;
    TempFolder spare;
    const fs::path folder = fs::is_directory(shared, error) ? shared / spare.Path().filename() : spare.Path();
    fs::create_directories(folder);
    const fs::path config = folder / "applicationHost.config";
    WriteFileBytes(config, Configuration);
    for (const fs::perms mode :
         {fs::perms::owner_read | fs::perms::owner_write,
          fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read}) {
        fs::permissions(config, mode);
        const Finished run = RunFrontend({"--config", config.string(), "--agent", FakeAgentExe(), "--format", "raw"},
                                         {{"BROWSEAGENT_FAKE_AGENT_DIR", control.Path().string()}});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string modes = ReadFileBytes(control.Path() / "seen_modes");
        const std::string original = (mode & fs::perms::others_read) != fs::perms::none ? "644" : "600";
        EXPECT_TRUE(modes == "700\n600\n600\n" || modes == "700\n600\n" + original + "\n") << modes;
        EXPECT_EQ(ReadFileBytes(control.Path() / "seen_applicationHost.config"), Configuration);
    }
    if (folder != spare.Path()) fs::remove_all(folder, error);
}

}  // namespace
}  // namespace frontendtest
