// Every call of a full run of the demo machine that can fail is made to fail in turn, in the agent's
// own entry with the FrontEnd's end of the pipe: the agent never crashes, exits with 0, writes a stream
// that decodes into exactly what the failure rules give, notifies the installer exactly when a COM
// failure reached a run's handler, and lets go of every configuration object.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>

#include "support/Paths.h"
#include "support/TempMachine.h"
#include "sweep/InProcessAgent.h"
#include "sweep/RunRules.h"

namespace sweep {
namespace {

// The demo machine's registry and drive C: in a machine of the test's own, so that the pipe and the
// named objects of the runs stay out of the project's folder.
class DemoMachineCopy {
public:
    DemoMachineCopy() {
        const std::filesystem::path demo = testpaths::DemoMachine();
        std::filesystem::copy_file(demo / "HKLM.reg", machine_.Path() / "HKLM.reg");
        std::filesystem::copy(demo / "drive_c", machine_.Path() / "drive_c", std::filesystem::copy_options::recursive);
    }
    const std::filesystem::path& Path() const { return machine_.Path(); }

private:
    testsupport::TempMachine machine_;
};

class FaultSweepTest : public ::testing::TestWithParam<Mode> {
protected:
    // Failures reported so far in this test.
    static int Parts() { return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); }
};

TEST_P(FaultSweepTest, EveryFailableCallOfAFullRunMayFail) {
    const Mode mode = GetParam();
    DemoMachineCopy machine;
    const EntryOutcome reference = RunEntry(machine.Path(), mode);
    ASSERT_EQ(reference.exitCode, 0);
    ASSERT_TRUE(reference.records.has_value()) << reference.decodeError;
    ASSERT_FALSE(reference.records->empty());
    ASSERT_EQ(reference.browseResult, 0);
    ASSERT_EQ(reference.installerCalls, 0u);
    ASSERT_EQ(reference.liveObjects, 0);
    const unsigned long long calls = reference.calls.size();
    ASSERT_GT(calls, 0u);

    std::map<std::string, unsigned> bySite;
    int failedCalls = 0;
    for (unsigned long long k = 1; k <= calls; ++k) {
        SCOPED_TRACE("failable call " + std::to_string(k) + " of " + std::to_string(calls));
        const int partsBefore = Parts();
        ExpectWhatTheRulesGive(reference, mode, k, RunEntry(machine.Path(), mode, k));
        ++bySite[reference.calls[k - 1].site->Name()];
        // One fault tends to repeat across many calls; a handful of them is enough to read.
        if (Parts() != partsBefore && ++failedCalls >= 5) break;
    }
    std::cout << "[  SWEEP   ] " << (mode == Mode::Sites ? "sites" : "pools") << " run: " << calls
              << " failable calls, each made to fail:";
    for (const auto& [site, count] : bySite) std::cout << " " << site << " " << count;
    std::cout << "\n";
    RecordProperty("failableCalls", static_cast<int>(calls));
}

INSTANTIATE_TEST_SUITE_P(DemoMachine, FaultSweepTest, ::testing::Values(Mode::Sites, Mode::AppPools),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return info.param == Mode::Sites ? std::string("Sites") : std::string("AppPools");
                         });

}  // namespace
}  // namespace sweep
