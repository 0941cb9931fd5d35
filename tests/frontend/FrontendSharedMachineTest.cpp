// Frontends that share a machine take turns on its pipe: each shows its own agent's stream or fails
// saying why, never another run's stream, never an empty listing as success. And the stream is the
// agent's connection alone: another writer on the pipe neither stops the reading nor gets into it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "frontend/FrontendProcess.h"
#include "support/Paths.h"
#include "support/WireText.h"

namespace frontendtest {
namespace {

namespace fs = std::filesystem;

// Two frontends listing sites and two listing pools, all started at once on one copy of the demo
// machine, each compared with what it shows alone.
TEST(FrontendSharedMachine, RunsStartedTogetherEachShowTheirOwnListing) {
    TempFolder machine;
    for (const char* part : {"HKLM.reg", "drive_c"})
        fs::copy(fs::path(testpaths::DemoMachine()) / part, machine.Path() / part, fs::copy_options::recursive);
    const std::string sites = RunFrontend({"--machine", machine.Dir(), "--format", "json"}).out;
    const std::string pools = RunFrontend({"--machine", machine.Dir(), "--format", "json", "--apppools"}).out;
    ASSERT_EQ(nlohmann::json::parse(sites)["records"].size(), 12u);
    ASSERT_EQ(nlohmann::json::parse(pools)["records"].size(), 8u);
    TempFolder outputs;
    const Finished run = RunScript(R"sh(
        for i in 1 2 3 4; do
            mode=; [ $((i % 2)) = 0 ] && mode=--apppools
            "$FRONTEND" --machine "$MACHINE" --format json $mode >"$OUT/$i" 2>"$OUT/err$i" &
        done
        for i in 1 2 3 4; do wait %$i; echo $?; done
    )sh",
                                   {{"MACHINE", machine.Dir()}, {"OUT", outputs.Dir()}});
    EXPECT_EQ(run.out, "0\n0\n0\n0\n") << run.err;
    for (int i = 1; i <= 4; ++i) {
        const fs::path out = outputs.Path() / std::to_string(i);
        EXPECT_EQ(ReadFileBytes(out), i % 2 == 0 ? pools : sites) << "frontend " << i;
        EXPECT_EQ(ReadFileBytes(outputs.Path() / ("err" + std::to_string(i))), "") << "frontend " << i;
    }
}

// The second frontend waits as long as it was told, then says the machine is busy; the first one's
// listing is whole.
TEST(FrontendSharedMachine, ASecondFrontendGivesUpOnABusyMachineAfterItsWait) {
    FakeMachine machine;
    const std::string stream = wiretext::Bytes(wiretext::Pool(u"P", u"Started", u"v4.0", u"Integrated"));
    machine.Stream(stream);
    machine.Hold();
    TempFolder outputs;
    const Finished run = RunScript(R"sh(
        "$FRONTEND" --machine "$MACHINE" --agent "$FAKE_AGENT" --format raw >"$OUT/first" &
        wait_for "$MACHINE/fake_agent/pid" || exit 1
        "$FRONTEND" --machine "$MACHINE" --agent "$FAKE_AGENT" --wait 0.2 >"$OUT/second" 2>"$OUT/second.err"
        echo $?
        touch "$MACHINE/fake_agent/released"
        wait %1; echo $?
    )sh",
                                   {{"MACHINE", machine.Dir()}, {"OUT", outputs.Dir()}});
    EXPECT_EQ(run.out, "2\n0\n") << run.err;
    const std::string busy = ReadFileBytes(outputs.Path() / "second.err");
    EXPECT_EQ(busy.rfind("frontend: machine busy", 0), 0u) << busy;
    EXPECT_EQ(busy.find('\n'), busy.size() - 1) << busy;
    EXPECT_EQ(ReadFileBytes(outputs.Path() / "second"), "");
    EXPECT_EQ(ReadFileBytes(outputs.Path() / "first"), stream);
}

struct IntruderCase {
    const char* name;
    // Runs while the agent waits at its gate, with the pipe at $PIPE; the gate opens after it.
    const char* intruder;
    bool agentRetries;  // the agent tries again while the pipe is busy, as a patient client does
    int exitCode;
    bool agentsStream;  // the frontend shows the agent's stream; else nothing
};

void PrintTo(const IntruderCase& c, std::ostream* out) {
    *out << c.name;
}

class FrontendIntruder : public testing::TestWithParam<IntruderCase> {};

// Another process puts itself on the pipe before the agent. The frontend reads on until its agent has
// exited and the pipe is drained, and shows nothing of what the other process wrote.
TEST_P(FrontendIntruder, NeitherStopsTheReadingNorGetsIntoTheListing) {
    const IntruderCase& c = GetParam();
    FakeMachine machine;
    const std::string stream = wiretext::Bytes(wiretext::Pool(u"Agent's", u"Started", u"v4.0", u"Integrated"));
    machine.Stream(stream);
    machine.Gate();
    if (c.agentRetries) machine.RetryWhileBusy();
    TempFolder outputs;
    const Finished run = RunScript(std::string(R"sh(
        "$FRONTEND" --machine "$MACHINE" --agent "$FAKE_AGENT" --format raw >"$OUT/out" 2>"$OUT/err" &
        wait_for "$MACHINE/fake_agent/pid" || exit 1
        PIPE="$MACHINE/pipes/__BrowseIIsPipe__"
    )sh") + c.intruder + R"sh(
        touch "$MACHINE/fake_agent/gate_open"
        wait %1; echo $?
        exec 3>&-
    )sh",
                                   {{"MACHINE", machine.Dir()}, {"OUT", outputs.Dir()}});
    EXPECT_EQ(run.out, std::to_string(c.exitCode) + "\n") << run.err << ReadFileBytes(outputs.Path() / "err");
    EXPECT_EQ(ReadFileBytes(outputs.Path() / "out"), c.agentsStream ? stream : "");
}

INSTANTIATE_TEST_SUITE_P(
    Writers, FrontendIntruder,
    testing::Values(IntruderCase{"opens_and_closes", ": >\"$PIPE\"", false, 0, true},
                    // A client of the pipe claims its one instance; the agent may connect once it is
                    // disconnected.
                    IntruderCase{"claims_writes_and_closes",
                                 "echo \"$$ $$\" >\"$PIPE.client\"; printf 'not the agent' >\"$PIPE\"", true, 0, true},
                    // One that stays connected keeps the agent out: it exits with 1 without connecting, which
                    // is the frontend's failure (exit code 2), and nothing is shown.
                    IntruderCase{"claims_and_stays", "echo \"$$ $$\" >\"$PIPE.client\"; exec 3>\"$PIPE\"; printf x >&3",
                                 false, 2, false}),
    [](const testing::TestParamInfo<IntruderCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace frontendtest
