// A frontend told to end by a signal ends its agent, removes what it made and exits with 128 plus the
// signal. One killed outright cleans up nothing; its agent, whose reader is gone, ends by itself, and
// the next frontend removes the throwaway machine it left.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frontend/FrontendProcess.h"
#include "platform/Utf.h"
#include "support/ManySites.h"
#include "support/WireText.h"

namespace frontendtest {
namespace {

namespace fs = std::filesystem;

const std::string Configuration =
    "<configuration><system.applicationHost><sites><site name=\"S\" id=\"1\"/></sites>"
    "</system.applicationHost></configuration>";

struct SignalCase {
    const char* name;
    int signal;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << c.name;
}

class FrontendSignal : public testing::TestWithParam<SignalCase> {};

TEST_P(FrontendSignal, EndsTheAgentRemovesTheMachineAndExitsWith128PlusTheSignal) {
    TempFolder spare;
    TempFolder control;
    const fs::path config = spare.Path() / "applicationHost.config";
    WriteFileBytes(config, Configuration);
    WriteFileBytes(control.Path() / "stream", wiretext::Bytes(wiretext::Pool(u"P", u"Started", u"", u"Classic")));
    WriteFileBytes(control.Path() / "hold", "");
    const Finished run = RunScript(R"sh(
        "$FRONTEND" --config "$CONFIG" --agent "$FAKE_AGENT" --format json >/dev/null 2>"$CONTROL/err" &
        frontend=$!
        wait_for "$CONTROL/seen_modes" || exit 1
        kill -$SIGNAL $frontend
        wait $frontend; echo $?
        wait_gone "$(cat "$CONTROL/pid")" && echo agent gone
    )sh",
                                   {{"CONFIG", config.string()},
                                    {"CONTROL", control.Dir()},
                                    {"SIGNAL", std::to_string(GetParam().signal)},
                                    {"BROWSEAGENT_FAKE_AGENT_DIR", control.Dir()}});
    EXPECT_EQ(run.out, std::to_string(128 + GetParam().signal) + "\nagent gone\n") << run.err;
    const std::string machine = ReadFileBytes(control.Path() / "machine");
    ASSERT_FALSE(machine.empty());
    EXPECT_FALSE(fs::exists(machine)) << machine;
    EXPECT_EQ(ReadFileBytes(control.Path() / "err"),
              "frontend: stopped by signal " + std::to_string(GetParam().signal) + "\n");
    EXPECT_TRUE(fs::exists(config));
}

INSTANTIATE_TEST_SUITE_P(Signals, FrontendSignal,
                         testing::Values(SignalCase{"SIGHUP", 1}, SignalCase{"SIGINT", 2}, SignalCase{"SIGTERM", 15}),
                         [](const testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

// Far more than a pipe and the frontend's own buffer hold, in every format.
std::string LongPoolStream() {
    std::u16string stream;
    for (int i = 0; i < 4000; ++i)
        stream +=
            (stream.empty() ? u"" : u"\u0001") +
            wiretext::Pool(u"Pool number " + win::Utf8ToUtf16(std::to_string(i)), u"Started", u"v4.0", u"Integrated");
    return wiretext::Bytes(stream);
}

class FrontendSignalWhileOutputIsFull : public testing::TestWithParam<const char*> {};

// Standard output is a pipe whose reader never reads: the frontend is held in a write, or has just been
// broken off one, when the signal comes. Once is enough to end it, at whatever moment it comes; each round
// waits a little longer before it signals.
TEST_P(FrontendSignalWhileOutputIsFull, EndsAtTheFirstSignal) {
    TempFolder work;
    FakeMachine machine;
    machine.Stream(LongPoolStream());
    const Finished run = RunScript(
        R"sh(
        mkfifo "$WORK/out"
        exec 4<>"$WORK/out"
        for round in 0 1 2 3 4 5; do
            for signal in INT TERM; do
                rm -f "$CONTROL/pid"
                "$FRONTEND" --machine "$MACHINE" --agent "$FAKE_AGENT" --apppools --format "$FORMAT" \
                    >"$WORK/out" 2>"$WORK/err" &
                frontend=$!
                wait_for "$CONTROL/pid" || exit 1
                sleep "0.0$round"
                kill -$signal $frontend
                if wait_gone $frontend; then wait $frontend; echo "$signal $? $(cat "$WORK/err")"
                else echo "$signal: still running after the first signal"; kill -KILL $frontend; wait $frontend
                fi
            done
        done
    )sh",
        {{"WORK", work.Dir()}, {"MACHINE", machine.Dir()}, {"CONTROL", machine.Control()}, {"FORMAT", GetParam()}});
    std::string expected;
    for (int round = 0; round < 6; ++round)
        expected += "INT 130 frontend: stopped by signal 2\nTERM 143 frontend: stopped by signal 15\n";
    EXPECT_EQ(run.out, expected) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Formats, FrontendSignalWhileOutputIsFull, testing::Values("table", "tree", "json", "raw"));

// The frontend is stopped while its agent writes, then killed: nothing of its own cleans up. The agent
// is started through a script that stops the frontend first, so that the agent always finds its reader
// stopped, however quickly it would have listed the sites.
TEST(FrontendKilled, ItsAgentEndsAndTheNextFrontendRemovesItsMachine) {
    TempFolder spare;
    TempFolder temporary;
    const fs::path config = spare.Path() / "applicationHost.config";
    WriteFileBytes(config, testsupport::ManySitesConfig(5000));
    const Finished run = RunScript(R"sh(
        printf '#!/bin/sh\necho $$ >"%s/agent.pid"\nkill -STOP $PPID\nexec "%s" "$@"\n' "$WORK" "$AGENT" \
            >"$WORK/stopping-agent"
        chmod +x "$WORK/stopping-agent"
        "$FRONTEND" --config "$CONFIG" --agent "$WORK/stopping-agent" --format raw >/dev/null &
        frontend=$!
        for i in $(seq 2000); do
            [ "$(cut -d' ' -f3 /proc/$frontend/stat 2>/dev/null)" = T ] && break
            sleep 0.01
        done
        [ "$(cut -d' ' -f3 /proc/$frontend/stat 2>/dev/null)" = T ] || exit 1
        agent=$(cat "$WORK/agent.pid")
        sleep 0.3
        ls "$TMPDIR" | grep -c '^browseagent-machine-'
        kill -KILL $frontend
        wait $frontend; echo $?
        wait_gone $agent && echo agent gone
        ls "$TMPDIR" | grep -c '^browseagent-machine-'
        "$FRONTEND" --config "$CONFIG" --format raw --apppools >/dev/null; echo $?
        ls "$TMPDIR" | grep -c '^browseagent-machine-'
    )sh",
                                   {{"CONFIG", config.string()}, {"TMPDIR", temporary.Dir()}, {"WORK", spare.Dir()}});
    EXPECT_EQ(run.out, "1\n137\nagent gone\n1\n0\n0\n") << run.err;
}

}  // namespace
}  // namespace frontendtest
