// Output that cannot be written is the frontend's own failure: one line on stderr and exit code 2, in
// every format. A reader that goes away is a quiet end: the agent's exit code, nothing said.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "frontend/FrontendProcess.h"
#include "records/StreamFormat.h"
#include "support/WireText.h"

namespace frontendtest {
namespace {

struct Target {
    const char* name;
    const char* redirection;  // where the frontend's standard output goes
    const char* error;        // what stderr says; empty for a quiet end
};

void PrintTo(const Target& c, std::ostream* out) {
    *out << c.name;
}

// Many more bytes than a pipe holds in every format, so that the reader is gone while the frontend writes.
std::string LargeStream() {
    std::u16string text;
    for (int i = 0; i < 20000; ++i) {
        if (i > 0) text += browse::RecordSeparator;
        text += wiretext::Pool(u"Pool " + std::u16string(40, u'x'), u"Started", u"v4.0", u"Integrated");
    }
    return wiretext::Bytes(text);
}

class FrontendOutputError : public testing::TestWithParam<std::tuple<Target, const char*>> {};

TEST_P(FrontendOutputError, IsOneLineAndExitCode2OrAQuietEnd) {
    const auto& [target, format] = GetParam();
    FakeMachine machine;
    machine.Stream(LargeStream());
    std::string command = "\"$FRONTEND\"";
    for (const auto& argument : machine.Listing({"--apppools", "--format", format})) command += " " + Quoted(argument);
    const Finished run = RunScript(command + " 2>\"$ERR\" " + target.redirection + "; echo ${PIPESTATUS[0]}",
                                   {{"ERR", (machine.Control() / "err").string()}});
    const std::string err = ReadFileBytes(machine.Control() / "err");
    const bool quiet = std::string(target.error).empty();
    EXPECT_EQ(run.out, quiet ? "0\n" : "2\n") << err;
    EXPECT_EQ(err, quiet ? "" : std::string("frontend: cannot write to standard output: ") + target.error + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, FrontendOutputError,
    testing::Combine(testing::Values(Target{"full_device", ">/dev/full", "No space left on device"},
                                     Target{"closed", ">&-", "Bad file descriptor"},
                                     Target{"reader_goes_away", "| head -c 1 >/dev/null", ""}),
                     testing::Values("table", "tree", "json", "raw")),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param); });

TEST(FrontendOutputError, HelpThatCannotBeWrittenFailsToo) {
    const Finished run = RunScript("\"$FRONTEND\" --help >/dev/full; echo $?");
    EXPECT_EQ(run.out, "2\n");
    EXPECT_EQ(run.err, "frontend: cannot write to standard output: No space left on device\n");
}

}  // namespace
}  // namespace frontendtest
