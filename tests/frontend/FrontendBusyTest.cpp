// Busy means busy: an agent that outlived its frontend, or another user's frontend listing the machine,
// makes a frontend wait as long as --wait allows and then say "machine busy" (exit code 2); a pipes
// folder another user left behind is told apart from a live one, and the line says what to do; and a run
// as root leaves nothing of root's inside a user's machine. The scenarios that need another user run
// only as root, which can make one with setpriv.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frontend/FrontendProcess.h"
#include "support/Paths.h"

namespace frontendtest {
namespace {

namespace fs = std::filesystem;

// An agent that outlived its frontend holds its event, as the platform holds one: a shared lock on
// objects/__BrowseIIsPipe__. The first frontend gives up after its wait; the second waits until the agent
// is gone and lists the machine.
TEST(FrontendBusy, WaitsForAnAgentThatOutlivedItsFrontend) {
    TempFolder work;
    const Finished run = RunScript(R"sh(
        machine="$WORK/machine"
        cp -r "$DEMO" "$machine"
        mkdir "$machine/objects"
        exec 5>"$machine/objects/__BrowseIIsPipe__"
        flock -s 5
        "$FRONTEND" --machine "$machine" --apppools --wait 0.3 >"$WORK/out" 2>"$WORK/err" 5>&-
        echo "$? $(wc -c <"$WORK/out") $(cat "$WORK/err")"
        "$FRONTEND" --machine "$machine" --apppools --wait 20 >"$WORK/out" 2>"$WORK/err" 5>&- &
        frontend=$!
        sleep 0.3
        exec 5>&-
        wait $frontend; echo "$? $(head -1 "$WORK/out") $(cat "$WORK/err")"
    )sh",
                                   {{"WORK", work.Dir()}, {"DEMO", testpaths::DemoMachine()}});
    const std::string machine = (work.Path() / "machine").string();
    EXPECT_EQ(run.out, "2 0 frontend: machine busy: an agent started earlier still runs on " + machine +
                           " (waited 0.3 s)\n"
                           "0 NAME               STATE    RUNTIME          PIPELINE \n")
        << run.err;
}

// A user's machine listed by root, then by the user: root's run leaves nothing of root's there, so the
// user's own run is not refused.
TEST(FrontendBusy, ARunAsRootLeavesNothingOfRootsInAUsersMachine) {
    if (!RunsAsRoot()) GTEST_SKIP() << "only root can make a machine of another user";
    TempFolder work;
    const Finished run = RunScript(R"sh(
        machine="$WORK/machine"
        cp -r "$DEMO" "$machine"
        chmod 755 "$WORK"
        chown -R 65534:65534 "$machine"
        "$FRONTEND" --machine "$machine" --apppools >/dev/null; echo "root $?"
        find "$machine" -user 0 -printf '%P\n'
        setpriv --reuid=65534 --regid=65534 --clear-groups "$FRONTEND" --machine "$machine" --apppools >/dev/null
        echo "user $?"
    )sh",
                                   {{"WORK", work.Dir()}, {"DEMO", testpaths::DemoMachine()}});
    EXPECT_EQ(run.out, "root 0\nuser 0\n") << run.err;
}

// How another user's pipes folder is found, and what the line says.
struct ForeignFolderCase {
    const char* name;
    const char* setup;  // shell commands run as root in the pipes folder, before the other user's run
    const char* said;   // the line, after "frontend: "
};

void PrintTo(const ForeignFolderCase& c, std::ostream* out) {
    *out << c.name;
}

class FrontendForeignPipesFolder : public testing::TestWithParam<ForeignFolderCase> {};

// The pipes folder belongs to uid 65533; the machine, and the run, to uid 65534.
TEST_P(FrontendForeignPipesFolder, IsToldApartFromALiveOne) {
    if (!RunsAsRoot()) GTEST_SKIP() << "only root can make folders of other users";
    const ForeignFolderCase& c = GetParam();
    TempFolder work;
    const Finished run = RunScript(std::string(R"sh(
        machine="$WORK/machine"
        cp -r "$DEMO" "$machine"
        chmod 755 "$WORK"
        mkdir -m 711 "$machine/pipes"
        touch "$machine/pipes/__BrowseIIsPipe__.lock"
        chmod 644 "$machine/pipes/__BrowseIIsPipe__.lock"
        chown -R 65534:65534 "$machine"
        chown -R 65533:65533 "$machine/pipes"
        cd "$machine/pipes"
    )sh") + c.setup + R"sh(
        setpriv --reuid=65534 --regid=65534 --clear-groups "$FRONTEND" --machine "$machine" --wait 0.3 \
            >"$WORK/out" 2>"$WORK/err"
        echo "$? $(wc -c <"$WORK/out") $(cat "$WORK/err")"
    )sh",
                                   {{"WORK", work.Dir()}, {"DEMO", testpaths::DemoMachine()}});
    std::string said = c.said;
    const std::string machine = (work.Path() / "machine").string();
    for (std::size_t at; (at = said.find("{machine}")) != std::string::npos;) said.replace(at, 9, machine);
    EXPECT_EQ(run.out, "2 0 frontend: " + said + "\n") << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    States, FrontendForeignPipesFolder,
    testing::Values(
        ForeignFolderCase{"left_over", ":",
                          "{machine}/pipes belongs to uid 65533, whose FrontEnd has ended: nobody is listing this "
                          "machine; they or root can remove the folder, and then it can be listed"},
        ForeignFolderCase{
            "in_use",
            "flock -x __BrowseIIsPipe__.lock -c \"touch '$WORK/held'; exec sleep 60\" & wait_for \"$WORK/held\"",
            "machine busy: a FrontEnd of uid 65533 is listing {machine} (waited 0.3 s)"},
        ForeignFolderCase{"closed_to_others", "chmod 700 .",
                          "{machine}/pipes belongs to uid 65533, and this user cannot tell whether a FrontEnd of "
                          "theirs is listing this machine ({machine}/pipes/__BrowseIIsPipe__.lock: Permission "
                          "denied); if none is, they or root can remove the folder"}),
    [](const testing::TestParamInfo<ForeignFolderCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace frontendtest
