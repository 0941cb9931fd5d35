// The agent end to end on machines written for these tests: texts that must pass the pipe unchanged,
// a run that ends part-way, and machines where it must write nothing at all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "iis/ExpectedRecords.h"
#include "iis/RecordLines.h"
#include "iis/TestMachine.h"
#include "support/AgentRun.h"
#include "support/Paths.h"

namespace iistest {
namespace {

using ::testing::ElementsAre;
using testsupport::AgentRun;
using testsupport::RunAgent;
using AgentMode = testsupport::ListingMode;
using ::testing::IsEmpty;

TEST(AgentEdgeTest, TextsAndCertificatesPassThePipeUnchanged) {
    TestMachine machine;
    machine.WriteRegistry(IisRegistry(10, 0));
    machine.CopyConfig(testpaths::TestData() + "/iis/edge-sites.config");
    const std::string name = "Shop & Co $ \"Main\" Café \xF0\x9F\x98\x80";

    const AgentRun sites = RunAgent(machine, AgentMode::Sites);
    EXPECT_EQ(sites.outcome.exitCode, 0);
    EXPECT_THAT(RecordLines(sites),
                ElementsAre(SiteRecord({.id = 12,
                                        .name = name,
                                        .physicalPath = "C:\\Sites\\Café $shop",
                                        .http = "*:80:shop.example",
                                        .https = "*:443:shop.example$*:443:www.shop.example$10.0.0.1:443:$*:8443:",
                                        .certificates = "MY\\A1B2$WebHosting\\a1b2$\\",
                                        .state = 4}),
                            DirRecord(12, "/img", name + "/img", "\\\\fileserver\\share\\img"),
                            AppRecord(12, "/api/v1", name + "/api/v1", "%SystemDrive%\\api"),
                            SiteRecord({.id = 13, .name = "", .physicalPath = "C:\\nameless"})));

    const AgentRun pools = RunAgent(machine, AgentMode::AppPools);
    EXPECT_EQ(pools.outcome.exitCode, 0);
    EXPECT_THAT(RecordLines(pools), ElementsAre(PoolRecord("Pool $1 & \"two\"", "Started", "", "Classic"),
                                                PoolRecord("Stopped pool", "Stopped", "v4.0", "Integrated")));
}

// The third site's id does not fit a signed 32-bit number: the run ends there, and what it listed
// before is still written.
TEST(AgentEdgeTest, RunEndingAtTheThirdSiteWritesTheFirstTwo) {
    TestMachine machine;
    machine.InstallIis(R"(<configuration><system.applicationHost><sites>
      <site name="A" id="1">
        <application path="/"><virtualDirectory path="/" physicalPath="C:\a" /></application>
        <application path="/app"><virtualDirectory path="/" physicalPath="C:\app" /></application>
      </site>
      <site name="B" id="2"><application path="/"><virtualDirectory path="/" physicalPath="C:\b" /></application></site>
      <site name="C" id="3000000000"><application path="/"><virtualDirectory path="/" physicalPath="C:\c" /></application></site>
      <site name="D" id="4" />
    </sites></system.applicationHost></configuration>)");
    const AgentRun run = RunAgent(machine, AgentMode::Sites);
    EXPECT_EQ(run.outcome.exitCode, 0);
    EXPECT_THAT(RecordLines(run), ElementsAre(SiteRecord({.id = 1, .name = "A", .physicalPath = "C:\\a"}),
                                              AppRecord(1, "/app", "A/app", "C:\\app"),
                                              SiteRecord({.id = 2, .name = "B", .physicalPath = "C:\\b"})));
}

struct QuietMachine {
    const char* name;
    std::optional<std::string> registry;
    bool inetsrv;
    bool readOnlyRegistry;
    std::optional<std::string> config;
};

void PrintTo(const QuietMachine& c, std::ostream* out) {
    *out << c.name;
}

class QuietMachineTest : public ::testing::TestWithParam<QuietMachine> {};

const std::string OneSite = R"(<configuration><system.applicationHost><sites>
  <site name="S" id="1" /></sites><applicationPools><add name="P" /></applicationPools>
  </system.applicationHost></configuration>)";

// Without IIS 5.0 or later that the agent may open for writing, or without a configuration it can read,
// the agent connects, writes nothing and exits with 0.
TEST_P(QuietMachineTest, AgentConnectsWritesNothingAndExitsWithZero) {
    const QuietMachine& c = GetParam();
    TestMachine machine;
    if (c.registry) machine.WriteRegistry(*c.registry);
    if (c.inetsrv) machine.CreateInetsrv();
    if (c.config) machine.WriteConfig(*c.config);
    if (c.readOnlyRegistry) machine.MakeRegistryReadOnly();
    for (AgentMode mode : {AgentMode::Sites, AgentMode::AppPools}) {
        const AgentRun run = RunAgent(machine, mode);
        EXPECT_EQ(run.outcome.exitCode, 0);
        EXPECT_TRUE(run.outcome.connected);
        EXPECT_THAT(run.outcome.bytes, IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Machines, QuietMachineTest,
    ::testing::Values(QuietMachine{"NoInetsrv", IisRegistry(10, 0), false, false, std::nullopt},
                      QuietMachine{"NoRegistry", std::nullopt, true, false, OneSite},
                      QuietMachine{"Iis4Point9", IisRegistry(4, 9), true, false, OneSite},
                      QuietMachine{"ReadOnlyRegistry", IisRegistry(10, 0), true, true, OneSite},
                      QuietMachine{"NoConfigurationFile", IisRegistry(10, 0), true, false, std::nullopt},
                      QuietMachine{"MalformedConfiguration", IisRegistry(10, 0), true, false,
                                   std::string("<configuration><system.applicationHost><sites>")}),
    [](const ::testing::TestParamInfo<QuietMachine>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace iistest
