// An agent ended by a signal in the middle of its stream: the frontend shows the complete records it
// received, leaves out a last record that was cut off, says so and how the agent ended, and exits with
// 128 plus the signal.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "frontend/FrontendProcess.h"
#include "support/WireText.h"

namespace frontendtest {
namespace {

namespace fs = std::filesystem;

using wiretext::Bytes;

const std::u16string First = wiretext::Pool(u"First", u"Started", u"v4.0", u"Integrated");
const std::u16string Second = wiretext::Pool(u"Second", u"Stopped", u"", u"Classic");
const std::string Separator = Bytes(u"\u0001");

struct KilledCase {
    const char* name;
    std::string stream;
    std::size_t shown;
    bool cut;
};

void PrintTo(const KilledCase& c, std::ostream* out) {
    *out << c.name;
}

class FrontendAgentKilled : public testing::TestWithParam<KilledCase> {};

TEST_P(FrontendAgentKilled, ShowsTheCompleteRecordsAndSaysWhy) {
    const KilledCase& c = GetParam();
    FakeMachine machine;
    machine.Stream(c.stream);
    machine.Signal(9);
    const Finished run = RunFrontend(machine.Listing({"--format", "json"}));
    EXPECT_EQ(run.exitCode, 137);
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["exitCode"], 137);
    ASSERT_EQ(json["records"].size(), c.shown);
    if (c.shown > 0) {
        EXPECT_EQ(json["records"][0]["name"], "First");
    }
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(run.err.rfind("frontend: the agent was ended by signal 9", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find("cut off") != std::string::npos, c.cut) << run.err;
}

const std::string Whole = Bytes(First) + Separator + Bytes(Second);

INSTANTIATE_TEST_SUITE_P(
    Streams, FrontendAgentKilled,
    testing::Values(KilledCase{"after_its_last_record", Whole, 2, false},
                    KilledCase{"after_a_separator", Bytes(First) + Separator, 1, false},
                    KilledCase{"in_the_middle_of_a_record", Whole.substr(0, Whole.size() - 40), 1, true},
                    KilledCase{"in_the_middle_of_a_character", Whole.substr(0, Whole.size() - 1), 1, true},
                    KilledCase{"before_a_whole_record", Bytes(First).substr(0, 10), 0, true}),
    [](const testing::TestParamInfo<KilledCase>& info) { return std::string(info.param.name); });

TEST(FrontendAgentKilled, TheTableLeavesOutTheRecordThatWasCut) {
    FakeMachine machine;
    machine.Stream(Whole.substr(0, Whole.size() - 40));
    machine.Signal(9);
    const Finished run = RunFrontend(machine.Listing({"--apppools"}));
    EXPECT_EQ(run.exitCode, 137);
    EXPECT_NE(run.out.find("First"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Second"), std::string::npos) << run.out;
    EXPECT_EQ(run.err,
              "frontend: the agent was ended by signal 9 while it wrote record 2, which was cut off and is left "
              "out; the record before it is shown\n");
}

std::string ManySites(int count) {
    std::string xml = "<configuration><system.applicationHost><sites>";
    for (int id = 1; id <= count; ++id) {
        const std::string n = std::to_string(id);
        xml += "<site name=\"Site " + n + "\" id=\"" + n + "\"><bindings><binding protocol=\"http\" " +
               "bindingInformation=\"*:80:site" + n + ".example\" /></bindings></site>";
    }
    return xml + "</sites></system.applicationHost></configuration>";
}

// The real agent, killed once the listing has begun to come out: every record shown is whole.
TEST(FrontendAgentKilled, TheRealAgentKilledAfterARecord) {
    TempFolder spare;
    const fs::path config = spare.Path() / "applicationHost.config";
    WriteFileBytes(config, ManySites(20000));
    const Finished run = RunScript(R"sh(
        "$FRONTEND" --config "$CONFIG" --format json >"$OUT" 2>"$ERR" &
        frontend=$!
        for i in $(seq 2000); do
            agent=$(cat /proc/$frontend/task/$frontend/children 2>/dev/null)
            [ -n "$agent" ] && [ -s "$OUT" ] && break
            sleep 0.01
        done
        [ -n "$agent" ] && kill -KILL $agent
        wait $frontend; echo $?
    )sh",
                                   {{"CONFIG", config.string()},
                                    {"OUT", (spare.Path() / "out").string()},
                                    {"ERR", (spare.Path() / "err").string()}});
    const std::string err = ReadFileBytes(spare.Path() / "err");
    if (run.out == "0\n") GTEST_SKIP() << "the agent was done before it could be killed";
    EXPECT_EQ(run.out, "137\n") << run.err << err;
    const auto json = nlohmann::json::parse(ReadFileBytes(spare.Path() / "out"));
    EXPECT_EQ(json["exitCode"], 137);
    const auto& records = json["records"];
    ASSERT_GT(records.size(), 0u);
    ASSERT_LT(records.size(), 20000u);
    for (std::size_t i = 0; i < records.size(); ++i)
        ASSERT_EQ(records[i]["name"], "Site " + std::to_string(i + 1)) << "record " << i;
    EXPECT_EQ(err.rfind("frontend: the agent was ended by signal 9", 0), 0u) << err;
}

}  // namespace
}  // namespace frontendtest
