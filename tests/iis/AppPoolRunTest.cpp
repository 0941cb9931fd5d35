// The application pools run in process: one record per pool in section order, with the configuration
// system's own texts, and "???" only where a property is missing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ExpectedRecords.h"
#include "IisRunFixture.h"
#include "confighost/HostFaults.h"
#include "seams/FaultSite.h"

namespace iistest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using AppPoolRunTest = IisRunTest;

TEST_F(AppPoolRunTest, EveryPoolGivesOneRecordInSectionOrder) {
    const RunOutcome outcome = Pools(testsupport::ConfigWith("", R"(
      <add name="DefaultAppPool" managedRuntimeVersion="v4.0" />
      <add name="NoManagedCode" managedRuntimeVersion="" managedPipelineMode="Classic" autoStart="false" />
      <add name="LowerCase" managedPipelineMode="classic" />
      <add name="Running" state="Stopping" />
      <add name=".NET v4.5 &amp; $x &quot;ü&quot;" />
      <add name="Broken" autoStart="yes" managedPipelineMode="Fast" />
)"));
    EXPECT_EQ(outcome.result, 0);
    EXPECT_THAT(outcome.records, ElementsAre(PoolRecord("DefaultAppPool", "Started", "v4.0", "Integrated"),
                                             PoolRecord("NoManagedCode", "Stopped", "", "Classic"),
                                             PoolRecord("LowerCase", "Started", "", "Classic"),
                                             PoolRecord("Running", "Stopping", "", "Integrated"),
                                             PoolRecord(".NET v4.5 & $x \"ü\"", "Started", "", "Integrated"),
                                             PoolRecord("Broken", "Unknown", "", "Fast")));
    EXPECT_THAT(InstallerCalls(), IsEmpty());
}

TEST_F(AppPoolRunTest, EmptySectionGivesNoRecords) {
    const RunOutcome outcome = Pools(testsupport::ConfigWith(R"(<site name="S" id="1" />)"));
    EXPECT_EQ(outcome.result, 0);
    EXPECT_THAT(outcome.records, IsEmpty());
}

TEST_F(AppPoolRunTest, PoolThatCannotBeFetchedIsPassedOver) {
    const RunOutcome outcome = Pools(testsupport::ConfigWith("", R"(<add name="A" /><add name="B" /><add name="C" />)"),
                                     [] { seams::ArmFault(confighost::faults::GetItem, 2); });
    EXPECT_THAT(outcome.records, ElementsAre(PoolRecord("A", "Started", "", "Integrated"),
                                             PoolRecord("C", "Started", "", "Integrated")));
}

struct MissingCase {
    const char* name;
    seams::FaultSite& fault;
    unsigned nth;  // a pool reads name, then the string forms of runtime version, pipeline mode and state
    std::string record;
};

void PrintTo(const MissingCase& c, std::ostream* out) {
    *out << c.name;
}

class AppPoolPropertyTest : public IisRunTest, public ::testing::WithParamInterface<MissingCase> {};

// A property the pool does not offer keeps "???"; one whose string form cannot be read is empty.
TEST_P(AppPoolPropertyTest, MissingKeepsPlaceholderUnreadableIsEmpty) {
    const MissingCase& c = GetParam();
    const RunOutcome outcome = Pools(
        testsupport::ConfigWith("", R"(<add name="P" managedRuntimeVersion="v2.0" managedPipelineMode="Classic" />)"),
        [&c] { seams::ArmFault(c.fault, c.nth); });
    EXPECT_EQ(outcome.result, 0);
    EXPECT_THAT(outcome.records, ElementsAre(c.record));
}

INSTANTIATE_TEST_SUITE_P(Properties, AppPoolPropertyTest,
                         ::testing::Values(MissingCase{"NameMissing", confighost::faults::GetPropertyByName, 1,
                                                       PoolRecord("", "Started", "v2.0", "Classic")},
                                           MissingCase{"RuntimeMissing", confighost::faults::GetPropertyByName, 2,
                                                       PoolRecord("P", "Started", "???", "Classic")},
                                           MissingCase{"PipelineMissing", confighost::faults::GetPropertyByName, 3,
                                                       PoolRecord("P", "Started", "v2.0", "???")},
                                           MissingCase{"StateMissing", confighost::faults::GetPropertyByName, 4,
                                                       PoolRecord("P", "???", "v2.0", "Classic")},
                                           MissingCase{"RuntimeUnreadable", confighost::faults::GetStringValue, 1,
                                                       PoolRecord("P", "Started", "", "Classic")},
                                           MissingCase{"StateUnreadable", confighost::faults::GetStringValue, 3,
                                                       PoolRecord("P", "", "v2.0", "Classic")}),
                         [](const ::testing::TestParamInfo<MissingCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace iistest
