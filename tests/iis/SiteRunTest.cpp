// The sites run end to end in process: sites, their bindings, applications and virtual directories,
// in the order and with the texts the FrontEnd receives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ExpectedRecords.h"
#include "IisRunFixture.h"
#include "confighost/HostFaults.h"
#include "seams/FaultSite.h"

namespace iistest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::StartsWith;

using SiteRunTest = IisRunTest;

TEST_F(SiteRunTest, ListsEachSiteThenItsApplicationsAndDirectoriesDepthFirst) {
    const RunOutcome outcome = Sites(testsupport::ConfigWith(R"(
      <site name="S" id="2">
        <application path="/">
          <virtualDirectory path="/" physicalPath="C:\s" />
          <virtualDirectory path="/img" physicalPath="C:\img" />
        </application>
        <application path="/shop">
          <virtualDirectory path="/" physicalPath="C:\shop" />
          <virtualDirectory path="/media" physicalPath="D:\Media" />
        </application>
        <bindings><binding protocol="http" bindingInformation="*:80:" /></bindings>
      </site>
      <site name="T" id="3">
        <application path="/"><virtualDirectory path="/" physicalPath="%SystemDrive%\inetpub\T" /></application>
      </site>
)"));
    EXPECT_EQ(outcome.result, 0);
    EXPECT_THAT(outcome.records,
                ElementsAre(SiteRecord({.id = 2, .name = "S", .physicalPath = "C:\\s", .http = "*:80:"}),
                            DirRecord(2, "/img", "S/img", "C:\\img"), AppRecord(2, "/shop", "S/shop", "C:\\shop"),
                            DirRecord(2, "/shop/media", "S/shop/media", "D:\\Media"),
                            SiteRecord({.id = 3, .name = "T", .physicalPath = "%SystemDrive%\\inetpub\\T"})));
    EXPECT_THAT(InstallerCalls(), IsEmpty());
}

TEST_F(SiteRunTest, ApplicationWithoutRootDirectoryKeepsAnEmptyPhysicalPath) {
    const RunOutcome outcome = Sites(testsupport::ConfigWith(R"(
      <site name="S" id="1">
        <application path="/"><virtualDirectory path="/" physicalPath="C:\s" /></application>
        <application path="/api"><virtualDirectory path="/docs" physicalPath="C:\docs" /></application>
      </site>
)"));
    EXPECT_THAT(outcome.records,
                ElementsAre(SiteRecord({.id = 1, .name = "S", .physicalPath = "C:\\s"}),
                            AppRecord(1, "/api", "S/api", ""), DirRecord(1, "/api/docs", "S/api/docs", "C:\\docs")));
}

// Paths are glued on as configured: an empty path is no root, and a path without a slash is not mended.
TEST_F(SiteRunTest, EmptyAndSlashlessPathsAreGluedOnUnchanged) {
    const RunOutcome outcome = Sites(testsupport::ConfigWith(R"(
      <site name="S" id="1">
        <application path="/">
          <virtualDirectory path="/" physicalPath="C:\s" />
          <virtualDirectory path="img" physicalPath="C:\img" />
          <virtualDirectory path="" physicalPath="C:\empty" />
        </application>
        <application path="app">
          <virtualDirectory path="/" physicalPath="C:\app" />
        </application>
        <application path="">
          <virtualDirectory path="/" physicalPath="C:\nameless" />
        </application>
      </site>
)"));
    // The root directory of the application "" belongs to the owner "S", and the first record of that name
    // is the site's: it ends up with that directory's folder.
    EXPECT_THAT(outcome.records, ElementsAre(SiteRecord({.id = 1, .name = "S", .physicalPath = "C:\\nameless"}),
                                             DirRecord(1, "img", "Simg", "C:\\img"), DirRecord(1, "", "S", "C:\\empty"),
                                             AppRecord(1, "app", "Sapp", "C:\\app"), AppRecord(1, "", "S", "")));
}

TEST_F(SiteRunTest, RootDirectoryGoesToTheFirstRecordOfItsOwnersName) {
    // "A/x" is both the second site's name and the name of the first site's application /x.
    const RunOutcome outcome = Sites(testsupport::ConfigWith(R"(
      <site name="A" id="1">
        <application path="/"><virtualDirectory path="/" physicalPath="C:\a" /></application>
        <application path="/x"><virtualDirectory path="/" physicalPath="C:\a-x" /></application>
      </site>
      <site name="A/x" id="2">
        <application path="/"><virtualDirectory path="/" physicalPath="C:\second" /></application>
      </site>
)"));
    EXPECT_THAT(outcome.records, ElementsAre(SiteRecord({.id = 1, .name = "A", .physicalPath = "C:\\a"}),
                                             AppRecord(1, "/x", "A/x", "C:\\second"),
                                             SiteRecord({.id = 2, .name = "A/x", .physicalPath = ""})));
}

TEST_F(SiteRunTest, NamelessSitesShareTheFirstOnesRecordForTheirRootFolder) {
    const RunOutcome outcome = Sites(testsupport::ConfigWith(R"(
      <site id="1"><application path="/"><virtualDirectory path="/" physicalPath="C:\one" /></application></site>
      <site id="2"><application path="/"><virtualDirectory path="/" physicalPath="C:\two" /></application></site>
)"));
    EXPECT_EQ(outcome.result, 0);
    EXPECT_THAT(outcome.records, ElementsAre(SiteRecord({.id = 1, .name = "", .physicalPath = "C:\\two"}),
                                             SiteRecord({.id = 2, .name = "", .physicalPath = ""})));
}

// Nothing is escaped: the joiner, quotes, ampersands and letters outside ASCII reach the record as they are.
TEST_F(SiteRunTest, NamesAndPathsKeepDollarsQuotesAmpersandsAndNonAsciiLetters) {
    const RunOutcome outcome = Sites(testsupport::ConfigWith(R"(
      <site name="a$b &quot;q&quot; &amp; Café 网站 &#x1F600;" id="7">
        <application path="/"><virtualDirectory path="/" physicalPath="C:\Sites\Café &amp; $x" /></application>
        <application path="/ü$"><virtualDirectory path="/" physicalPath="C:\ü" /></application>
      </site>
)"));
    const std::string name = "a$b \"q\" & Café 网站 \xF0\x9F\x98\x80";
    EXPECT_THAT(outcome.records,
                ElementsAre(SiteRecord({.id = 7, .name = name, .physicalPath = "C:\\Sites\\Café & $x"}),
                            AppRecord(7, "/ü$", name + "/ü$", "C:\\ü")));
}

struct IdCase {
    const char* attribute;  // the id attribute as written, or nullptr for none
    long long id;           // the record's id
};

void PrintTo(const IdCase& c, std::ostream* out) {
    *out << (c.attribute ? c.attribute : "<none>");
}

class SiteIdTest : public IisRunTest, public ::testing::WithParamInterface<IdCase> {};

// An id that the configuration system cannot read as a number leaves an empty value, which converts to 0.
TEST_P(SiteIdTest, IdIsTheConfiguredNumber) {
    const IdCase& c = GetParam();
    const std::string id = c.attribute ? std::string(" id=\"") + c.attribute + "\"" : "";
    const RunOutcome outcome = Sites(testsupport::ConfigWith("<site name=\"S\"" + id + " />\n"));
    EXPECT_EQ(outcome.result, 0);
    EXPECT_THAT(outcome.records, ElementsAre(SiteRecord({.id = c.id, .name = "S", .physicalPath = ""})));
}

INSTANTIATE_TEST_SUITE_P(Ids, SiteIdTest,
                         ::testing::Values(IdCase{"1", 1}, IdCase{"0012", 12}, IdCase{"2147483647", 2147483647},
                                           IdCase{nullptr, 0}, IdCase{"abc", 0}, IdCase{"-1", 0},
                                           IdCase{"4294967296", 0}, IdCase{"", 0}));

TEST_F(SiteRunTest, IdBeyondASignedNumberEndsTheRunAfterTheSitesBeforeIt) {
    const RunOutcome outcome = Sites(testsupport::ConfigWith(R"(
      <site name="A" id="1">
        <application path="/"><virtualDirectory path="/" physicalPath="C:\a" /></application>
        <application path="/app"><virtualDirectory path="/" physicalPath="C:\app" /></application>
      </site>
      <site name="B" id="2">
        <application path="/"><virtualDirectory path="/" physicalPath="C:\b" />
          <virtualDirectory path="/v" physicalPath="C:\v" /></application>
      </site>
      <site name="C" id="2147483648">
        <application path="/"><virtualDirectory path="/" physicalPath="C:\c" /></application>
      </site>
      <site name="D" id="4" />
)"));
    EXPECT_EQ(outcome.result, -1);
    EXPECT_THAT(outcome.records, ElementsAre(SiteRecord({.id = 1, .name = "A", .physicalPath = "C:\\a"}),
                                             AppRecord(1, "/app", "A/app", "C:\\app"),
                                             SiteRecord({.id = 2, .name = "B", .physicalPath = "C:\\b"}),
                                             DirRecord(2, "/v", "B/v", "C:\\v")));
    EXPECT_THAT(InstallerCalls(), ElementsAre("MsiExport64(0,16)"));
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].line, 318);
    EXPECT_THAT(reports_[0].message, StartsWith(" COM Error [0x8002000a]: "));
}

// Each of these sites reads 8 properties (id, name, state; protocol and bindingInformation of its
// binding; the application's path; the root directory's path and physicalPath), so the 20th read is the
// third site's binding protocol (after its id, name and state): the site is listed by then, and stays listed as far as
// it was filled.
TEST_F(SiteRunTest, FailureInTheThirdSitesBindingsKeepsItsRecordAsFarAsFilled) {
    std::string sites;
    for (const char* name : {"A", "B", "C"})
        sites += std::string("<site name=\"") + name + "\" id=\"" + std::to_string(name[0] - 'A' + 1) +
                 "\"><application path=\"/\"><virtualDirectory path=\"/\" physicalPath=\"C:\\" + name +
                 "\" /></application><bindings><binding protocol=\"http\" bindingInformation=\"*:80:" + name +
                 "\" /></bindings></site>\n";
    const RunOutcome outcome = Sites(testsupport::ConfigWith(sites), [] {
        seams::ArmFault(confighost::faults::GetPropertyByName, 20, seams::FaultMode::SucceedEmpty);
    });
    EXPECT_EQ(outcome.result, -1);
    EXPECT_THAT(outcome.records,
                ElementsAre(SiteRecord({.id = 1, .name = "A", .physicalPath = "C:\\A", .http = "*:80:A"}),
                            SiteRecord({.id = 2, .name = "B", .physicalPath = "C:\\B", .http = "*:80:B"}),
                            SiteRecord({.id = 3, .name = "C", .physicalPath = ""})));
    EXPECT_THAT(InstallerCalls(), ElementsAre("MsiExport64(0,16)"));
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].line, 318);
    EXPECT_THAT(reports_[0].message, StartsWith(" COM Error [0x80004003]: "));
}

TEST_F(SiteRunTest, SiteWhoseBindingsCannotBeReachedIsListedAlone) {
    const std::string site = R"(<site name="S" id="1">
        <application path="/"><virtualDirectory path="/" physicalPath="C:\s" /></application>
        <application path="/app"><virtualDirectory path="/" physicalPath="C:\app" /></application>
        <bindings><binding protocol="http" bindingInformation="*:80:" /></bindings>
      </site>)";
    // The first child element asked for in the run is the first site's "bindings".
    const RunOutcome outcome = Sites(testsupport::ConfigWith(site + "\n" + R"(<site name="T" id="2" />)"),
                                     [] { seams::ArmFault(confighost::faults::GetElementByName, 1); });
    EXPECT_EQ(outcome.result, 0);
    EXPECT_THAT(outcome.records, ElementsAre(SiteRecord({.id = 1, .name = "S", .physicalPath = ""}),
                                             SiteRecord({.id = 2, .name = "T", .physicalPath = ""})));
}

TEST_F(SiteRunTest, SiteThatCannotBeFetchedIsPassedOver) {
    const RunOutcome outcome = Sites(testsupport::ConfigWith(R"(<site name="S" id="1" /><site name="T" id="2" />)"),
                                     [] { seams::ArmFault(confighost::faults::GetItem, 1); });
    EXPECT_EQ(outcome.result, 0);
    EXPECT_THAT(outcome.records, ElementsAre(SiteRecord({.id = 2, .name = "T", .physicalPath = ""})));
}

struct StateCase {
    const char* attributes;  // written on the site element
    int state;
};

void PrintTo(const StateCase& c, std::ostream* out) {
    *out << c.attributes;
}

class SiteStateTest : public IisRunTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(SiteStateTest, StateTextMapsToItsCode) {
    const RunOutcome outcome =
        Sites(testsupport::ConfigWith(std::string("<site name=\"S\" id=\"1\" ") + GetParam().attributes + " />"));
    EXPECT_THAT(outcome.records,
                ElementsAre(SiteRecord({.id = 1, .name = "S", .physicalPath = "", .state = GetParam().state})));
}

// Only the ASCII letters are folded, and only whole texts match: no trimming, no prefixes, and letters
// whose upper case happens to be an ASCII one (long s, dotless i) stay what they are.
INSTANTIATE_TEST_SUITE_P(States, SiteStateTest,
                         ::testing::Values(StateCase{"", 2}, StateCase{R"(serverAutoStart="false")", 4},
                                           StateCase{R"(serverAutoStart="maybe")", -1},
                                           StateCase{R"(state="Starting")", 1}, StateCase{R"(state="started")", 2},
                                           StateCase{R"(state="STARTED")", 2}, StateCase{R"(state="sToPpInG")", 3},
                                           StateCase{R"(state="Stopped")", 4}, StateCase{R"(state="pausing")", 5},
                                           StateCase{R"(state="Paused")", 6}, StateCase{R"(state="Continuing")", 7},
                                           StateCase{R"(state="Unknown")", -1}, StateCase{R"(state="")", -1},
                                           StateCase{R"(state=" Started")", -1}, StateCase{R"(state="Started ")", -1},
                                           StateCase{R"(state="StartedX")", -1}, StateCase{R"(state="Start")", -1},
                                           StateCase{"state=\"\xC5\xBFtarted\"", -1},
                                           StateCase{"state=\"Start\xC4\xB1ng\"", -1}));

TEST_F(SiteRunTest, MissingStatePropertyGivesUnknown) {
    // The third property read of the run is the first site's "state".
    const RunOutcome outcome = Sites(testsupport::ConfigWith(R"(<site name="S" id="1" state="Started" />)"),
                                     [] { seams::ArmFault(confighost::faults::GetPropertyByName, 3); });
    EXPECT_THAT(outcome.records, ElementsAre(SiteRecord({.id = 1, .name = "S", .physicalPath = "", .state = -1})));
}

}  // namespace
}  // namespace iistest

namespace iistest {
namespace {

// Many sites, each with its root folder and an application: every root folder reaches its own record.
TEST_F(SiteRunTest, EveryOneOfManySitesGetsItsOwnRootFolder) {
    constexpr int Count = 2000;
    std::string sites;
    std::vector<std::string> expected;
    for (int id = 1; id <= Count; ++id) {
        const std::string name = "site" + std::to_string(id);
        sites += "<site name=\"" + name + "\" id=\"" + std::to_string(id) + "\"><application path=\"/\">" +
                 "<virtualDirectory path=\"/\" physicalPath=\"C:\\" + name + "\" /></application>" +
                 "<application path=\"/a\"><virtualDirectory path=\"/\" physicalPath=\"C:\\" + name +
                 "\\a\" /></application></site>\n";
        expected.push_back(SiteRecord({.id = id, .name = name, .physicalPath = "C:\\" + name}));
        expected.push_back(AppRecord(id, "/a", name + "/a", "C:\\" + name + "\\a"));
    }
    const RunOutcome outcome = Sites(testsupport::ConfigWith(sites));
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.records, expected);
}

}  // namespace
}  // namespace iistest
