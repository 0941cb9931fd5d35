// The picker's custom actions against the real agent on a simulated machine (and the fake agent for
// streams the agent never writes), through a session kept in memory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "FakeSession.h"
#include "msi/IisPicker.h"
#include "platform/Utf.h"
#include "support/Paths.h"
#include "support/TempMachine.h"

namespace win::installer {

// Readable rows in a failure message.
void PrintTo(const ListRow& row, std::ostream* out) {
    *out << '{' << win::Utf16ToUtf8(row.value) << " | " << win::Utf16ToUtf8(row.text) << '}';
}

}  // namespace win::installer

namespace {

namespace fs = std::filesystem;
using browse::picker::ListIisItems;
using browse::picker::PickerKind;
using pickertest::FakeSession;
using testing::ElementsAre;
using testing::IsEmpty;
using win::installer::ListRow;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string DemoConfig() {
    return ReadFile(fs::path(testpaths::DemoMachine()) /
                    "drive_c/Windows/System32/inetsrv/config/applicationHost.config");
}

std::string Sites(const std::string& sites) {
    return "<configuration><system.applicationHost><sites>" + sites +
           "</sites></system.applicationHost></configuration>";
}

// Public members: the failure cases below arrange the fixture from outside.
class PickerTest : public testing::Test {
public:
    PickerTest() {
        machine.InstallIis(10, 0);
        machine.WriteConfig(DemoConfig());
        UseAgent(testpaths::AgentExe());
        session.properties[u"MsiRunningElevated"] = u"1";
        launch.machineDir = machine.Dir();
    }

    // BROWSEAGENT_PATH names a folder that holds `program` as BrowseAgent.exe.
    void UseAgent(const fs::path& program) {
        const fs::path folder = machine.Path() / "agent";
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::create_symlink(program, folder / "BrowseAgent.exe");
        session.properties[u"BROWSEAGENT_PATH"] = win::Utf8ToUtf16(folder.string());
    }

    // The fake agent, told what to do by files in the machine's fake_agent/ folder.
    void UseFakeAgent(const std::vector<std::pair<std::string, std::string>>& orders) {
        UseAgent(fs::path(testpaths::FrontendExe()).parent_path() / "fake_agent");
        for (const auto& [name, content] : orders) machine.Write(fs::path("fake_agent") / name, content);
    }

    void Run(PickerKind kind = PickerKind::Sites) { ListIisItems(session, kind, launch); }

    std::u16string Property(const char16_t* name) { return session.GetProperty(name); }

    testsupport::TempMachine machine;
    FakeSession session;
    win::launcher::AgentLaunch launch;
};

TEST_F(PickerTest, SitesOfTheDemoMachineFillBothListsAndTheProperties) {
    Run();
    const std::vector<ListRow> expected{
        {u"Default Web Site", u"Default Web Site (id 1, http *:80:)"},
        {u"Contoso Shop", u"Contoso Shop (id 2, http *:80:shop.contoso.com)"},
        {u"Intranet (legacy)", u"Intranet (legacy) (id 3, http *:8080:intranet.contoso.local)"},
        {u"Static Assets", u"Static Assets (id 4, http *:80:static.contoso.com)"},
    };
    EXPECT_EQ(session.Rows(u"ComboBox", u"IISSITE"), expected);
    EXPECT_EQ(session.Rows(u"ListBox", u"IISSITE"), expected);
    EXPECT_EQ(Property(u"BROWSEIIS_COUNT"), u"4");
    EXPECT_EQ(Property(u"BROWSEIIS_NAMES"), u"Default Web Site;Contoso Shop;Intranet (legacy);Static Assets");
    EXPECT_EQ(Property(u"BROWSEIIS_ERROR"), u"");
    EXPECT_EQ(Property(u"IISSITE"), u"Default Web Site");
    EXPECT_THAT(session.log, ElementsAre(u"ListIisSites: 4 for IISSITE: Default Web Site;Contoso Shop;Intranet "
                                         u"(legacy);Static Assets"));
}

TEST_F(PickerTest, PoolsGoToIisAppPoolWithRuntimePipelineAndState) {
    Run(PickerKind::AppPools);
    const std::vector<ListRow> rows = session.Rows(u"ComboBox", u"IISAPPPOOL");
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows.front(), (ListRow{u"DefaultAppPool", u"DefaultAppPool (v4.0, Integrated, Started)"}));
    EXPECT_EQ(rows[5], (ListRow{u"LegacyIntranet", u"LegacyIntranet (v2.0, Classic, Started)"}));
    EXPECT_EQ(rows[4], (ListRow{u"ContosoApi", u"ContosoApi (no managed code, Integrated, Started)"}));
    EXPECT_EQ(Property(u"BROWSEIIS_COUNT"), u"8");
    EXPECT_EQ(Property(u"IISAPPPOOL"), u"DefaultAppPool");
    EXPECT_EQ(Property(u"IISSITE"), u"");
    EXPECT_THAT(session.Rows(u"ComboBox", u"IISSITE"), IsEmpty());
}

TEST_F(PickerTest, TheNamedPropertyGetsTheRowsAndAChoiceAlreadyMadeStays) {
    session.properties[u"BROWSEIIS_PROPERTY"] = u"TARGETSITE";
    session.properties[u"TARGETSITE"] = u"Static Assets";
    Run();
    EXPECT_EQ(session.Rows(u"ComboBox", u"TARGETSITE").size(), 4u);
    EXPECT_THAT(session.Rows(u"ComboBox", u"IISSITE"), IsEmpty());
    EXPECT_EQ(Property(u"TARGETSITE"), u"Static Assets");
    EXPECT_EQ(Property(u"IISSITE"), u"");
}

TEST_F(PickerTest, EmptyNamesNamesOutsideAsciiAndSeparatorsAreKeptExactly) {
    machine.WriteConfig(
        Sites("<site name=\"\" id=\"6\" />"
              "<site name=\"Caf\xC3\xA9 S\xC3\xBC"
              "d\" id=\"7\"><bindings><binding protocol=\"https\" "
              "bindingInformation=\"*:443:caf\xC3\xA9.example\" /></bindings></site>"
              "<site name=\"\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80\" id=\"8\" />"
              "<site name=\"a;b [ProductName]\" id=\"9\" />"));
    Run();
    EXPECT_EQ(Property(u"BROWSEIIS_NAMES"), u";Caf\u00e9 S\u00fcd;\u4e2d\u6587 \U0001F600;a;b [ProductName]");
    EXPECT_THAT(session.Rows(u"ComboBox", u"IISSITE"),
                ElementsAre(ListRow{u"", u" (id 6)"},
                            ListRow{u"Caf\u00e9 S\u00fcd", u"Caf\u00e9 S\u00fcd (id 7, https *:443:caf\u00e9.example)"},
                            ListRow{u"\u4e2d\u6587 \U0001F600", u"\u4e2d\u6587 \U0001F600 (id 8)"},
                            ListRow{u"a;b [ProductName]", u"a;b [ProductName] (id 9)"}));
    EXPECT_EQ(Property(u"BROWSEIIS_COUNT"), u"4");
    // An empty first name cannot be chosen for the user: the property stays unset.
    EXPECT_EQ(Property(u"IISSITE"), u"");
}

// The package carries the agent; it is written out for the run and gone afterwards.
TEST_F(PickerTest, AnAgentFromTheBinaryTableRunsFromAPrivateFileThatGoesAfterwards) {
    session.properties.erase(u"BROWSEAGENT_PATH");
    session.binary[u"BrowseAgent"] = ReadFile(testpaths::AgentExe());
    const fs::path temporary = machine.Path() / "temp";
    fs::create_directories(temporary);
    const char* previous = std::getenv("TMPDIR");
    const std::string kept = previous ? previous : "";
    ::setenv("TMPDIR", temporary.c_str(), 1);
    Run();
    previous ? ::setenv("TMPDIR", kept.c_str(), 1) : ::unsetenv("TMPDIR");
    EXPECT_EQ(Property(u"BROWSEIIS_COUNT"), u"4");
    EXPECT_EQ(Property(u"BROWSEIIS_ERROR"), u"");
    EXPECT_TRUE(fs::is_empty(temporary)) << "the agent's temporary copy was left behind";
}

struct FailureCase {
    const char* name;
    std::function<void(PickerTest&)> arrange;
    std::u16string error;
};

class PickerFailureTest : public PickerTest, public testing::WithParamInterface<FailureCase> {};

const std::u16string kNothingListed =
    u"no IIS web sites listed: IIS is not installed, its configuration cannot be read, or it has none";

const FailureCase kFailures[] = {
    {"NoIisInTheRegistry", [](PickerTest& test) { fs::remove(test.machine.Path() / "HKLM.reg"); }, kNothingListed},
    {"MalformedConfiguration", [](PickerTest& test) { test.machine.WriteConfig("<configuration><sites"); },
     kNothingListed},
    // The agent lists IIS only where it may open IIS's registry key for writing.
    {"NotElevated",
     [](PickerTest& test) {
         fs::permissions(test.machine.Path() / "HKLM.reg", fs::perms::owner_write, fs::perm_options::remove);
         test.session.properties.erase(u"MsiRunningElevated");
     },
     u"no IIS web sites listed: the installer is not running elevated, and IIS is listed only for an administrator"},
    {"AgentExitsWithOne",
     [](PickerTest& test) {
         test.UseFakeAgent({{"no_pipe", ""}});
     },
     u"BrowseAgent exited with code 1: another agent is running, or it could not open the pipe"},
    {"StreamDoesNotDecode",
     [](PickerTest& test) {
         test.UseFakeAgent({{"stream", "abc"}});
     },
     u"the stream has an odd number of bytes (3)"},
    {"NoAgentAnywhere", [](PickerTest& test) { test.session.properties.erase(u"BROWSEAGENT_PATH"); },
     u"no agent: BROWSEAGENT_PATH is empty and the package has no Binary row BrowseAgent"},
};

TEST_P(PickerFailureTest, GivesNoChoicesAndOneLineOfError) {
    GetParam().arrange(*this);
    Run();
    const std::u16string error = Property(u"BROWSEIIS_ERROR");
    EXPECT_EQ(error.substr(0, GetParam().error.size()), GetParam().error);
    EXPECT_EQ(error.find_first_of(u"\r\n"), std::u16string::npos);
    EXPECT_EQ(Property(u"BROWSEIIS_COUNT"), u"0");
    EXPECT_EQ(Property(u"BROWSEIIS_NAMES"), u"");
    EXPECT_EQ(Property(u"IISSITE"), u"");
    EXPECT_THAT(session.Rows(u"ComboBox", u"IISSITE"), IsEmpty());
    EXPECT_THAT(session.log, ElementsAre(u"ListIisSites: " + error));
}

INSTANTIATE_TEST_SUITE_P(Picker, PickerFailureTest, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(PickerTest, AnAgentThatCannotStartIsAnErrorLine) {
    session.properties[u"BROWSEAGENT_PATH"] = win::Utf8ToUtf16((machine.Path() / "nowhere").string());
    Run();
    EXPECT_THAT(win::Utf16ToUtf8(Property(u"BROWSEIIS_ERROR")), testing::StartsWith("cannot start "));
    EXPECT_EQ(Property(u"BROWSEIIS_COUNT"), u"0");
}

// An agent that never finishes must not hold the installer's dialog: it is ended at the time limit.
TEST_F(PickerTest, AnAgentThatDoesNotFinishIsEndedAtTheTimeLimit) {
    UseFakeAgent({{"stream", ""}, {"hold", ""}});
    ListIisItems(session, PickerKind::Sites, launch, std::chrono::milliseconds(300));
    EXPECT_EQ(Property(u"BROWSEIIS_ERROR"), u"BrowseAgent did not finish within 300 ms and was ended");
    EXPECT_EQ(Property(u"BROWSEIIS_COUNT"), u"0");
    EXPECT_THAT(session.Rows(u"ComboBox", u"IISSITE"), IsEmpty());
}

// A second run in the same session (the dialog's Back and Next, say) must not keep what the first found.
TEST_F(PickerTest, AFailedRunTakesBackWhatAnEarlierOneListed) {
    Run();
    ASSERT_EQ(Property(u"BROWSEIIS_COUNT"), u"4");
    fs::remove(machine.Path() / "HKLM.reg");
    Run();
    EXPECT_THAT(session.Rows(u"ComboBox", u"IISSITE"), IsEmpty());
    EXPECT_THAT(session.Rows(u"ListBox", u"IISSITE"), IsEmpty());
    EXPECT_EQ(Property(u"BROWSEIIS_NAMES"), u"");
    EXPECT_EQ(Property(u"BROWSEIIS_ERROR"), kNothingListed);
}

TEST_F(PickerTest, APackageWithOnlyAComboBoxTableGetsItsRows) {
    session.tables.erase(u"ListBox");
    Run();
    EXPECT_EQ(session.Rows(u"ComboBox", u"IISSITE").size(), 4u);
    EXPECT_EQ(Property(u"BROWSEIIS_ERROR"), u"");
}

}  // namespace
