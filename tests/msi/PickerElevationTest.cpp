// The picker in a session that is not elevated (UAC's filtered token, simulated through the failure seam):
// the agent started through the consent prompt as BROWSEIIS_ELEVATE allows, a declined prompt or a silent
// installation said once in the error property, the log and the check's message and asked no more, the
// listing of the user interface serving the execute sequence, and an empty listing not blamed on rights
// the agent had. And the agent for 64-bit Windows in a 32-bit package.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "PickerFixture.h"
#include "platform/posix/SessionFaults.h"
#include "seams/CallRecording.h"
#include "seams/FaultSite.h"
#include "support/ConfigText.h"
#include "support/Paths.h"

namespace pickertest {
namespace {

using browse::picker::CheckIisItem;
using browse::picker::ListIisItems;
using browse::picker::PickerKind;
namespace faults = win::posix::faults;
namespace fs = std::filesystem;

constexpr char16_t Declined[] =
    u"BrowseAgent must run as an administrator to list IIS, and the consent prompt was declined or no "
    u"administrator's credentials were given";

class PickerElevationTest : public PickerTest {
protected:
    PickerElevationTest() {
        seams::ResetFaults();
        seams::SetCallRecording(true);
        seams::ClearRecordedCalls();
        session.properties.erase(u"MsiRunningElevated");
        session.properties[u"UILevel"] = u"5";
    }
    ~PickerElevationTest() override {
        seams::ResetFaults();
        seams::SetCallRecording(false);
    }

    void NotElevated() { seams::ArmFault(faults::TokenElevation, 0); }
    // The lister beside the agent in BROWSEAGENT_PATH's folder.
    void UseLister() {
        const fs::path folder(win::Utf16ToUtf8(session.properties[u"BROWSEAGENT_PATH"]));
        fs::create_symlink(testpaths::ListerExe(), folder / "BrowseIisLister.exe");
    }

    int Prompts() const {
        int prompts = 0;
        for (const std::string& call : seams::RecordedCalls()) prompts += call == "ShellExecuteExW(runas)";
        return prompts;
    }

    bool Logged(std::u16string_view text) const {
        for (const std::u16string& line : session.log)
            if (line.find(text) != std::u16string::npos) return true;
        return false;
    }
};

TEST_F(PickerElevationTest, NotElevatedTheAgentIsStartedThroughOnePrompt) {
    NotElevated();
    List();
    EXPECT_EQ(Prompts(), 1);
    EXPECT_EQ(Property(u"BROWSEIIS_SITE_ERROR"), u"");
    EXPECT_EQ(Property(u"IISSITE"), u"Default Web Site");
    // The listing again (Refresh, or the execute sequence) asks no more.
    List();
    EXPECT_EQ(Prompts(), 1);
    EXPECT_TRUE(Logged(u"ListIisSites: not elevated: the web sites of the listing made earlier"));
    EXPECT_TRUE(CheckIisItem(session, PickerKind::Sites));
    // The sample's Refresh empties the listing first: it asks again, and lists afresh.
    machine.WriteConfig(testsupport::ConfigWith(R"(<site name="Added Later" id="7" />)"));
    session.properties[u"BROWSEIIS_SITE_LISTING"] = u"";
    List();
    EXPECT_EQ(Prompts(), 2);
    EXPECT_EQ(Property(u"BROWSEIIS_SITE_NAMES"), u"Added Later");
}

// A package that lists sites and pools asks once where it carries the lister, which lists both after the
// one prompt; the pools' own action then takes the pools it kept. Without the lister each list asks.
TEST_F(PickerElevationTest, SitesAndPoolsAfterOnePromptWhereTheListerIsCarried) {
    for (const bool withLister : {true, false}) {
        SCOPED_TRACE(withLister ? "with the lister" : "without the lister");
        seams::ClearRecordedCalls();
        session = FakeSession();
        UseAgent(testpaths::AgentExe());
        if (withLister) UseLister();
        session.properties[u"UILevel"] = u"5";
        session.properties[u"BROWSEIIS_APPPOOLS"] = u"1";
        NotElevated();
        List(PickerKind::Sites);
        List(PickerKind::AppPools);
        EXPECT_EQ(Prompts(), withLister ? 1 : 2);
        EXPECT_EQ(Property(u"BROWSEIIS_SITE_ERROR"), u"");
        EXPECT_EQ(Property(u"BROWSEIIS_APPPOOL_ERROR"), u"");
        EXPECT_EQ(Property(u"IISSITE"), u"Default Web Site");
        EXPECT_EQ(Property(u"IISAPPPOOL"), u"DefaultAppPool");
        EXPECT_EQ(Logged(u"ListIisSites: web sites and application pools listed by BrowseIisLister, after one "
                         u"consent prompt"),
                  withLister);
    }
}

// What the lister lists for the other kind is kept as the agent's own listing would be: an empty list is
// said as one the agent made as an administrator, a failure in the lister's words.
TEST_F(PickerElevationTest, TheListersOtherListIsKeptAsTheAgentsWouldBe) {
    UseLister();
    session.properties[u"BROWSEIIS_APPPOOLS"] = u"1";
    NotElevated();
    machine.WriteConfig(testsupport::ConfigWith(R"(<site name="Only" id="1" />)"));
    List(PickerKind::Sites);
    List(PickerKind::AppPools);
    EXPECT_EQ(Prompts(), 1);
    EXPECT_EQ(Property(u"IISSITE"), u"Only");
    EXPECT_EQ(Property(u"BROWSEIIS_APPPOOL_ERROR"),
              u"no IIS application pools listed: BrowseAgent ran as an administrator and listed none: IIS has none, "
              u"or its configuration cannot be read or is not well-formed (the installer is not elevated and cannot "
              u"read it to say which)");
}

// A lister that fails, or hands back what is not whole frames, fails the listing with one line, and
// what it did not list for the other kind is not taken for a listing. The fake agent stands in for it.
TEST_F(PickerElevationTest, AListerThatFailsSaysWhy) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> orders;
        std::u16string error;
        std::u16string poolsKept;
    } cases[] = {
        {"no frames",
         {{"pipe_from_argument", ""}, {"stream", "hello"}},
         u"BrowseIisLister wrote what is not a listing: a frame's header is cut off",
         u""},
        {"no pipe opened",
         {{"no_pipe", ""}, {"exit_code", "1"}},
         u"BrowseIisLister exited with code 1: it could not open the pipe or write to it",
         u""},
        {"no frame of the sites",
         {{"pipe_from_argument", ""}, {"stream", "pools ok 0\n"}},
         u"BrowseIisLister wrote no listing of the web sites",
         std::u16string(1, u'\u0001')},
        {"the sites' frame failed",
         {{"pipe_from_argument", ""}, {"stream", "sites failed 3\nwhypools failed 3\nnot"}},
         u"why",
         u"failed: not"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        session = FakeSession();
        UseAgent(testpaths::AgentExe());
        const fs::path folder(win::Utf16ToUtf8(session.properties[u"BROWSEAGENT_PATH"]));
        fs::create_symlink(testpaths::FakeAgentExe(), folder / "BrowseIisLister.exe");
        fs::remove_all(machine.Path() / "fake_agent");
        for (const auto& [name, content] : test.orders) machine.Write(fs::path("fake_agent") / name, content);
        session.properties[u"UILevel"] = u"5";
        session.properties[u"BROWSEIIS_APPPOOLS"] = u"1";
        NotElevated();
        List(PickerKind::Sites);
        EXPECT_EQ(Property(u"BROWSEIIS_SITE_ERROR"), test.error);
        EXPECT_EQ(Property(u"BROWSEIIS_SITE_COUNT"), u"0");
        EXPECT_EQ(Property(u"BROWSEIIS_APPPOOL_LISTING"), test.poolsKept);
    }
}

// A package that lists sites and pools: the pools' listing does not ask again once the sites' prompt was
// declined, and neither does the execute sequence, which says the same reason and stops.
TEST_F(PickerElevationTest, ADeclinedPromptIsNotShownAgain) {
    NotElevated();
    seams::ArmFault(faults::ConsentPrompt, 0);
    List(PickerKind::Sites);
    List(PickerKind::AppPools);
    EXPECT_EQ(Prompts(), 1);
    EXPECT_EQ(Property(u"BROWSEIIS_SITE_ERROR"), Declined);
    EXPECT_EQ(Property(u"BROWSEIIS_APPPOOL_ERROR"), Declined);
    EXPECT_TRUE(Logged(u"ListIisAppPools: not elevated: the listing made earlier failed (BROWSEIIS_APPPOOL_LISTING)"));

    FakeSession execute;
    for (const char16_t* carried : {u"BROWSEIIS_SITE_LISTING", u"BROWSEIIS_APPPOOL_LISTING"})
        execute.properties[carried] = session.properties[carried];
    execute.properties[u"IISSITE"] = u"Default Web Site";
    ListIisItems(execute, PickerKind::Sites, launch);
    EXPECT_EQ(Prompts(), 1);
    EXPECT_EQ(execute.GetProperty(u"BROWSEIIS_SITE_ERROR"), Declined);
    EXPECT_FALSE(CheckIisItem(execute, PickerKind::Sites));
}

// The agent ran as an administrator and listed nothing: the installer, which is not, names what it can
// see itself (IIS missing) and otherwise says what it cannot tell, never that the agent lacked rights.
TEST_F(PickerElevationTest, AnEmptyListingAfterConsentIsNotBlamedOnElevation) {
    const struct {
        const char* what;
        std::function<void(PickerElevationTest&)> arrange;
        std::u16string error;  // <machine> stands for the machine folder
    } cases[] = {
        {"no IIS in the registry", [](PickerElevationTest& test) { fs::remove(test.machine.Path() / "HKLM.reg"); },
         u"no IIS web sites listed: no IIS 5 or later in the registry: <machine>/HKLM.reg: No such file or "
         u"directory"},
        {"a malformed configuration",
         [](PickerElevationTest& test) { test.machine.WriteConfig("<configuration><sites"); },
         u"no IIS web sites listed: BrowseAgent ran as an administrator and listed none: IIS has none, or its "
         u"configuration cannot be read or is not well-formed (the installer is not elevated and cannot read it to "
         u"say which)"},
        {"no sites", [](PickerElevationTest& test) { test.machine.WriteConfig(testsupport::ConfigWith("")); },
         u"no IIS web sites listed: BrowseAgent ran as an administrator and listed none: IIS has none, or its "
         u"configuration cannot be read or is not well-formed (the installer is not elevated and cannot read it to "
         u"say which)"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        machine.WriteConfig(DemoConfig());
        machine.InstallIis(10, 0);
        session = FakeSession();
        UseAgent(testpaths::AgentExe());
        session.properties[u"UILevel"] = u"5";
        NotElevated();
        test.arrange(*this);
        List();
        EXPECT_EQ(Property(u"BROWSEIIS_SITE_ERROR"), WithMachine(test.error, machine.Dir()));
    }
}

TEST_F(PickerElevationTest, AnElevatedSessionListsDirectlyAndAfresh) {
    session.properties[u"BROWSEIIS_SITE_LISTING"] = u"not a stream the agent wrote";
    List();
    EXPECT_EQ(Prompts(), 0);
    EXPECT_EQ(Property(u"BROWSEIIS_SITE_ERROR"), u"");
    EXPECT_EQ(Property(u"IISSITE"), u"Default Web Site");
}

// Each way the agent is not started says one reason, in the error property, the log and the check's
// message, and the check stops the installation.
TEST_F(PickerElevationTest, NoElevatedAgentSaysWhyOnce) {
    const struct {
        const char* what;
        const char16_t* elevate;
        const char16_t* uiLevel;
        bool declined;  // and so shown
        std::u16string reason;
    } cases[] = {
        {"the prompt declined", u"", u"5", true, Declined},
        {"prompt, declined", u"prompt", u"5", true, Declined},
        {"a silent installation", u"", u"2", false,
         u"the installation is not elevated, and a silent installation shows no consent prompt: IIS can be listed "
         u"only by an administrator (run msiexec from an elevated command prompt)"},
        {"a word it does not take", u"yes", u"5", false, u"BROWSEIIS_ELEVATE is \"yes\": it takes prompt or no"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        seams::ResetFaults();
        seams::ClearRecordedCalls();
        NotElevated();
        if (test.declined) seams::ArmFault(faults::ConsentPrompt, 0);
        session = FakeSession();
        UseAgent(testpaths::AgentExe());
        session.properties[u"BROWSEIIS_ELEVATE"] = test.elevate;
        session.properties[u"UILevel"] = test.uiLevel;
        List();
        EXPECT_EQ(Prompts(), test.declined ? 1 : 0);
        EXPECT_EQ(Property(u"BROWSEIIS_SITE_ERROR"), test.reason);
        EXPECT_EQ(Property(u"BROWSEIIS_SITE_COUNT"), u"0");
        EXPECT_TRUE(Logged(u"ListIisSites: " + test.reason));
        EXPECT_FALSE(CheckIisItem(session, PickerKind::Sites));
        ASSERT_EQ(session.errors.size(), 1u);
        EXPECT_NE(session.errors[0].find(test.reason), std::u16string::npos);
    }
}

TEST_F(PickerElevationTest, NoMeansTheAgentRunsAsTheInstallerDoes) {
    NotElevated();
    session.properties[u"BROWSEIIS_ELEVATE"] = u"no";
    List();
    EXPECT_EQ(Prompts(), 0);
    // The simulated machine lists for anybody: what counts is that nobody was asked.
    EXPECT_EQ(Property(u"IISSITE"), u"Default Web Site");
}

// The execute sequence of a double-click: a session of its own, with what the user interface passed on
// (the secure properties), a filtered token and no prompt to show: it checks the choice against the
// user interface's listing.
TEST_F(PickerElevationTest, TheExecuteSequenceChecksAgainstTheUserInterfacesListing) {
    NotElevated();
    List();
    FakeSession execute;
    for (const char16_t* carried : {u"IISSITE", u"BROWSEIIS_SITE_LISTING"})
        execute.properties[carried] = session.properties[carried];
    execute.properties[u"IISSITE"] = u"Contoso Shop";
    seams::ArmFault(faults::ConsentPrompt, 0);
    ListIisItems(execute, PickerKind::Sites, launch);
    EXPECT_EQ(execute.GetProperty(u"BROWSEIIS_SITE_ERROR"), u"");
    EXPECT_EQ(execute.GetProperty(u"IISSITE_ID"), u"2");
    EXPECT_TRUE(CheckIisItem(execute, PickerKind::Sites));
    EXPECT_EQ(Prompts(), 1);
}

// A DOS header and a PE header for i386: what the launcher reads of a 32-bit agent.
std::string ThirtyTwoBitProgram() {
    std::string bytes(0x86, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes[0x3C] = static_cast<char>(0x80);
    bytes.replace(0x80, 4, std::string("PE\0\0", 4));
    bytes[0x84] = static_cast<char>(0x4C);
    bytes[0x85] = static_cast<char>(0x01);
    return bytes;
}

TEST_F(PickerElevationTest, A32BitPackageOn64BitWindowsStartsItsX64Agent) {
    seams::ArmFault(faults::Wow64Process, 0);
    session.properties.erase(u"BROWSEAGENT_PATH");
    session.binary[u"BrowseAgent"] = ThirtyTwoBitProgram();
    session.binary[u"BrowseAgentX64"] = ReadFile(testpaths::AgentExe());
    List();
    EXPECT_EQ(Property(u"BROWSEIIS_SITE_ERROR"), u"");
    EXPECT_EQ(Property(u"IISSITE"), u"Default Web Site");
    // Without it: one line that says why.
    session.binary.erase(u"BrowseAgentX64");
    List();
    const std::u16string error = Property(u"BROWSEIIS_SITE_ERROR");
    EXPECT_EQ(error.rfind(u"a 32-bit agent cannot list IIS on 64-bit Windows: ", 0), 0u) << win::Utf16ToUtf8(error);
    EXPECT_NE(error.find(u"is 32-bit, and there is no 64-bit agent at "), std::u16string::npos);
}

}  // namespace
}  // namespace pickertest
