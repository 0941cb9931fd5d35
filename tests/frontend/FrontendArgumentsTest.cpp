// The frontend's own failures: exit code 2, nothing on stdout, one line on stderr, and no agent started.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/FrontendProcess.h"

namespace frontendtest {
namespace {

namespace fs = std::filesystem;

struct ArgumentCase {
    const char* name;
    // Placeholders: {machine} a fake machine, {agent} the fake agent, {config} a readable configuration
    // file, {folder} a folder that is no file, {missing} a path where nothing is.
    std::vector<std::string> arguments;
    const char* errorMentions;
};

void PrintTo(const ArgumentCase& c, std::ostream* out) {
    *out << c.name;
}

class FrontendRefuses : public testing::TestWithParam<ArgumentCase> {
protected:
    std::vector<std::string> Expand(const std::vector<std::string>& arguments) const {
        std::vector<std::string> out;
        for (const auto& argument : arguments) out.push_back(Expand(argument));
        return out;
    }

    std::string Expand(const std::string& argument) const {
        if (argument == "{machine}") return machine.Dir().string();
        if (argument == "{agent}") return FakeAgentExe();
        if (argument == "{config}") return (spare.Path() / "applicationHost.config").string();
        if (argument == "{folder}") return spare.Path().string();
        if (argument == "{missing}") return (spare.Path() / "missing" / "nothing").string();
        return argument;
    }

    void SetUp() override { WriteFileBytes(spare.Path() / "applicationHost.config", "<configuration/>"); }

    FakeMachine machine;
    TempFolder spare;
};

void ExpectOwnFailure(const Finished& run, const std::string& mentions) {
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "not one line: " << run.err;
    EXPECT_EQ(run.err.rfind("frontend: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(mentions), std::string::npos) << run.err;
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Nothing is created in the folders named, machines or not.
TEST_P(FrontendRefuses, WithExitCode2AndOneLine) {
    const ArgumentCase& c = GetParam();
    const Finished run = RunFrontend(Expand(c.arguments));
    ExpectOwnFailure(run, c.errorMentions);
    EXPECT_FALSE(machine.AgentRan());
    EXPECT_EQ(Names(machine.Dir()), (std::vector<std::string>{"drive_c", "fake_agent"}));
    EXPECT_EQ(Names(spare.Path()), std::vector<std::string>{"applicationHost.config"});
}

INSTANTIATE_TEST_SUITE_P(
    BadCommandLines, FrontendRefuses,
    testing::Values(
        ArgumentCase{"unknown_flag", {"--machine", "{machine}", "--agent", "{agent}", "--bogus"}, "--bogus"},
        ArgumentCase{"unknown_single_dash_flag", {"--machine", "{machine}", "--agent", "{agent}", "-x"}, "-x"},
        ArgumentCase{"stray_argument", {"--machine", "{machine}", "--agent", "{agent}", "sites"}, "sites"},
        ArgumentCase{"unknown_format", {"--machine", "{machine}", "--agent", "{agent}", "--format", "xml"}, "xml"},
        ArgumentCase{"format_without_value", {"--machine", "{machine}", "--agent", "{agent}", "--format"}, "--format"},
        ArgumentCase{
            "format_in_capitals", {"--machine", "{machine}", "--agent", "{agent}", "--format", "JSON"}, "JSON"},
        ArgumentCase{
            "machine_and_config", {"--machine", "{machine}", "--config", "{config}", "--agent", "{agent}"}, "--config"},
        ArgumentCase{"missing_config", {"--config", "{missing}", "--agent", "{agent}"}, "no configuration file"},
        ArgumentCase{"config_is_a_folder", {"--config", "{folder}", "--agent", "{agent}"}, "is a folder"},
        ArgumentCase{"missing_machine", {"--machine", "{missing}", "--agent", "{agent}"}, "no machine folder"},
        ArgumentCase{"machine_is_a_file", {"--machine", "{config}", "--agent", "{agent}"}, "not a machine folder"},
        ArgumentCase{
            "folder_that_is_no_machine", {"--machine", "{folder}", "--agent", "{agent}"}, "is not a simulated machine"},
        ArgumentCase{"missing_agent", {"--machine", "{machine}", "--agent", "{missing}"}, "no agent program"},
        ArgumentCase{"agent_is_a_folder", {"--machine", "{machine}", "--agent", "{folder}"}, "no agent program"}),
    [](const testing::TestParamInfo<ArgumentCase>& info) { return std::string(info.param.name); });

TEST(FrontendArguments, UnreadableConfigIsItsOwnFailure) {
    TempFolder spare;
    const fs::path config = spare.Path() / "applicationHost.config";
    WriteFileBytes(config, "<configuration/>");
    fs::permissions(config, fs::perms::none);
    if (std::ifstream(config).good()) GTEST_SKIP() << "this user reads files whatever their mode (root)";
    ExpectOwnFailure(RunFrontend({"--config", config.string(), "--agent", FakeAgentExe()}), "cannot open");
}

TEST(FrontendArguments, HelpListsTheOptionsAndSucceeds) {
    const Finished run = RunFrontend({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option : {"--machine", "--config", "--apppools", "--format", "--agent"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace frontendtest
