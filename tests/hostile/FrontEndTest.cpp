// FrontEnds that do not behave: one that stops reading after the first record, and a second agent
// started at the same moment as the first. The agent ends as it must, never by a signal, never hanging.
#include <gtest/gtest.h>

#include <future>
#include <string>

#include "hostile/HostileRun.h"
#include "records/StreamFormat.h"

namespace hostile {
namespace {

std::string ThreeSitesAndPools() {
    std::string sites;
    std::string pools;
    for (int id = 1; id <= 3; ++id) {
        const std::string n = std::to_string(id);
        sites += "<site name=\"Site " + n + "\" id=\"" + n +
                 "\"><application path=\"/\"><virtualDirectory path=\"/\" " + "physicalPath=\"C:\\s" + n +
                 "\" /></application></site>";
        pools += "<add name=\"Pool " + n + "\" />";
    }
    return testsupport::ConfigWith(sites, pools);
}

// The bytes of the first record: everything before the first record separator.
std::string FirstRecord(const std::string& stream) {
    for (std::size_t i = 0; i + 1 < stream.size(); i += 2)
        if (stream[i] == char(browse::RecordSeparator) && stream[i + 1] == '\0') return stream.substr(0, i);
    return stream;
}

TEST(FrontEndTest, ReaderThatLeavesAfterTheFirstRecord) {
    testsupport::TempMachine machine;
    InstallIis(machine, ThreeSitesAndPools());
    for (Mode mode : {Mode::Sites, Mode::AppPools}) {
        const std::string whole = RunAgent(machine, mode).outcome.bytes;
        const std::string first = FirstRecord(whole);
        ASSERT_LT(first.size(), whole.size());
        win::launcher::AgentLaunch launch = LaunchOn(machine, mode);
        launch.closeAfterBytes = first.size();
        const win::launcher::AgentOutcome outcome = win::launcher::RunAgent(launch);
        // The writes after the reader left fail; the agent goes on to its end and exits with 0.
        EXPECT_EQ(outcome.killedBySignal, std::nullopt);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.bytes, first);
    }
}

// Enough sites that a run lasts a while, so that the two agents overlap.
std::string ManySites() {
    std::string sites;
    for (int id = 1; id <= 2000; ++id) {
        const std::string n = std::to_string(id);
        sites += "<site name=\"Site " + n + "\" id=\"" + n + "\"><bindings><binding protocol=\"http\" " +
                 "bindingInformation=\"*:80:site" + n + "\" /></bindings></site>";
    }
    return testsupport::ConfigWith(sites);
}

// Two agents started together on one machine, only the first with a FrontEnd of its own: whichever comes
// second finds the instance event (or the pipe taken) and exits with 1 without writing. The FrontEnd
// takes its own agent's stream, whole, or nothing when its agent was the one that did not run: never the
// other agent's. Nothing is left held: a third agent runs as usual.
TEST(FrontEndTest, TwoAgentsStartedTogether) {
    testsupport::TempMachine machine;
    InstallIis(machine, ManySites());
    const std::string whole = RunAgent(machine, Mode::Sites).outcome.bytes;
    ASSERT_FALSE(whole.empty());

    for (int round = 0; round < 3; ++round) {
        win::launcher::AgentLaunch served = LaunchOn(machine, Mode::Sites);
        win::launcher::AgentLaunch unserved = LaunchOn(machine, Mode::Sites);
        unserved.servePipe = false;
        auto first = std::async(std::launch::async, [&] { return win::launcher::RunAgent(served); });
        auto second = std::async(std::launch::async, [&] { return win::launcher::RunAgent(unserved); });
        const win::launcher::AgentOutcome a = first.get();
        const win::launcher::AgentOutcome b = second.get();

        EXPECT_EQ(a.killedBySignal, std::nullopt);
        EXPECT_EQ(b.killedBySignal, std::nullopt);
        EXPECT_TRUE(a.exitCode == 0 || a.exitCode == 1) << a.exitCode;
        EXPECT_TRUE(b.exitCode == 0 || b.exitCode == 1) << b.exitCode;
        EXPECT_TRUE(a.exitCode == 0 || b.exitCode == 0) << "neither agent ran";
        if (a.exitCode == 0)
            EXPECT_EQ(a.bytes, whole) << "the served agent's stream is not whole";
        else
            EXPECT_EQ(a.bytes, "") << "the FrontEnd took the other agent's stream";
    }
    EXPECT_EQ(RunAgent(machine, Mode::Sites).outcome.bytes, whole);
}

}  // namespace
}  // namespace hostile
