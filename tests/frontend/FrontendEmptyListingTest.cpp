// A listing that shows nothing says why, in one line on stderr, naming the first cause the agent meets,
// and keeps the agent's exit code (0): the real agent and frontend on machines that each hold one cause.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "frontend/FrontendProcess.h"
#include "support/Paths.h"

namespace frontendtest {
namespace {

namespace fs = std::filesystem;

const std::string Sites =
    "<?xml version=\"1.0\"?>\n<configuration>\n<system.applicationHost><sites><site name=\"S\" id=\"1\"/></sites>"
    "<applicationPools><add name=\"P\"/></applicationPools></system.applicationHost></configuration>\n";
const std::string NoItems =
    "<configuration><system.applicationHost><sites/><applicationPools/></system.applicationHost></configuration>";
const std::string ConfigPath = "drive_c/Windows/System32/inetsrv/config/applicationHost.config";

struct EmptyCause {
    const char* name;
    std::function<void(const TempFolder&)> make;  // the machine, with its one cause
    bool pools;
    // The line after "frontend: nothing listed: ", with <machine> for the machine folder.
    std::string expected;
};

void PrintTo(const EmptyCause& cause, std::ostream* out) {
    *out << cause.name;
}

std::string WithMachine(std::string text, const std::string& machine) {
    for (std::size_t at; (at = text.find("<machine>")) != std::string::npos;) text.replace(at, 9, machine);
    return text;
}

class FrontendEmptyListing : public testing::TestWithParam<EmptyCause> {};

TEST_P(FrontendEmptyListing, SaysWhyInOneLineAndKeepsTheExitCode) {
    const EmptyCause& cause = GetParam();
    TempFolder machine;
    cause.make(machine);
    std::vector<std::string> arguments{"--machine", machine.Dir()};
    if (cause.pools) arguments.push_back("--apppools");
    const Finished run = RunFrontend(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, cause.pools ? "No application pools.\n" : "No web sites.\n");
    EXPECT_EQ(run.err, "frontend: nothing listed: " + WithMachine(cause.expected, machine.Dir()) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FrontendEmptyListing,
    testing::Values(
        EmptyCause{"NoInetsrvFolder",
                   [](const TempFolder& m) {
                       m.InstallIis(10, 0);
                       fs::remove(m.Path() / "drive_c/Windows/System32/inetsrv");
                   },
                   false,
                   "no IIS on this machine: no folder C:\\Windows\\System32\\inetsrv "
                   "(<machine>/drive_c/Windows/System32/inetsrv: No such file or directory)"},
        EmptyCause{"NoIisKey",
                   [](const TempFolder& m) {
                       m.InstallIis(10, 0);
                       m.WriteRegistry(
                           "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n");
                       m.WriteConfig(Sites);
                   },
                   false,
                   "no IIS 5 or later in the registry: <machine>/HKLM.reg has no key "
                   "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\InetStp"},
        EmptyCause{"NotElevated",
                   [](const TempFolder& m) {
                       m.InstallIis(10, 0);
                       m.WriteConfig(Sites);
                       fs::permissions(m.Path() / "HKLM.reg", fs::perms::owner_read | fs::perms::group_read);
                   },
                   false,
                   "the agent runs as not elevated: the simulated machine grants it the IIS registry key for writing "
                   "only while <machine>/HKLM.reg is writable by its owner, and its mode is 0440 (even for root); "
                   "make it writable with: chmod u+w <machine>/HKLM.reg"},
        EmptyCause{"IisBefore5",
                   [](const TempFolder& m) {
                       m.InstallIis(4, 0);
                       m.WriteConfig(Sites);
                   },
                   false,
                   "no IIS 5 or later in the registry: HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\InetStp says "
                   "MajorVersion 4"},
        EmptyCause{"ConfigMissing", [](const TempFolder& m) { m.InstallIis(10, 0); }, false,
                   "<machine>/" + ConfigPath + ": Cannot read configuration file: No such file or directory"},
        EmptyCause{"NotWellFormed",
                   [](const TempFolder& m) {
                       m.InstallIis(10, 0);
                       m.WriteConfig("<configuration>\n<system.applicationHost>\n  <sites></site>\n");
                   },
                   false,
                   "<machine>/" + ConfigPath +
                       ", line 3: Configuration file is not well-formed XML: mismatched tag (column 12)"},
        // The agent lists IIS 5 and later: IIS 6's registry is no cause, the configuration is.
        EmptyCause{"Iis6",
                   [](const TempFolder& m) {
                       m.InstallIis(6, 0);
                       m.WriteConfig(NoItems);
                   },
                   false, "the configuration has no sites"},
        EmptyCause{"NoSites",
                   [](const TempFolder& m) {
                       m.InstallIis(10, 0);
                       m.WriteConfig(NoItems);
                   },
                   false, "the configuration has no sites"},
        EmptyCause{"NoPools",
                   [](const TempFolder& m) {
                       m.InstallIis(10, 0);
                       m.WriteConfig(NoItems);
                   },
                   true, "the configuration has no application pools"},
        EmptyCause{"RootIsNotConfiguration",
                   [](const TempFolder& m) {
                       m.InstallIis(10, 0);
                       m.WriteConfig(
                           "<konfiguration><system.applicationHost><sites><site name=\"A\" id=\"1\"/>"
                           "</sites></system.applicationHost></konfiguration>");
                   },
                   false,
                   "<machine>/" + ConfigPath +
                       ": The root element is <konfiguration>, not <configuration>: the file holds no configuration"}),
    [](const testing::TestParamInfo<EmptyCause>& info) { return std::string(info.param.name); });

// With --config, the file named is the user's, not the throwaway machine's copy of it.
TEST(FrontendEmptyListingConfig, NamesTheUsersFile) {
    TempFolder folder;
    const fs::path config = folder.Path() / "my.config";
    WriteFileBytes(config, "<?xml version=\"2.0\"?>\n<configuration/>\n");
    const Finished run = RunFrontend({"--config", config.string(), "--format", "tree"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "frontend: nothing listed: " + config.string() +
                           ", line 1: Configuration file is not well-formed XML: the XML declaration's version is "
                           "not 1.x (column 1)\n");
}

// The raw stream, which the frontend passes on undecoded, is empty all the same: the line comes too.
TEST(FrontendEmptyListingConfig, TheRawFormatSaysWhyToo) {
    TempFolder machine;
    machine.InstallIis(10, 0);
    machine.WriteConfig(NoItems);
    const Finished run = RunFrontend({"--machine", machine.Dir(), "--format", "raw"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "frontend: nothing listed: the configuration has no sites\n");
}

// An agent that lists nothing from a configuration that holds items (its configuration system failed it,
// as when memory runs out: the fake agent's empty stream stands for that) is not taken for an empty one.
TEST(FrontendEmptyListingConfig, ItemsTheAgentDidNotListAreNamed) {
    for (const bool pools : {false, true}) {
        TempFolder machine;
        machine.InstallIis(10, 0);
        machine.WriteConfig(Sites);
        std::vector<std::string> arguments{"--machine", machine.Dir(), "--agent", testpaths::FakeAgentExe()};
        if (pools) arguments.push_back("--apppools");
        const Finished run = RunFrontend(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, std::string("frontend: nothing listed: the configuration has 1 ") +
                               (pools ? "application pool" : "site") +
                               ", yet the agent listed none: the configuration system failed it while it read them "
                               "(as when memory runs out), which it does not report\n");
    }
}

// A listing with records says nothing more.
TEST(FrontendEmptyListingConfig, AListingWithRecordsAddsNoLine) {
    TempFolder folder;
    const fs::path config = folder.Path() / "applicationHost.config";
    WriteFileBytes(config, Sites);
    const Finished run = RunFrontend({"--config", config.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace frontendtest
