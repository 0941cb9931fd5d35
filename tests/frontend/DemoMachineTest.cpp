// The demo machine is what a user lists first: through the real agent it must show every kind of site,
// binding and pool it was written to show. It runs on a copy, so that tests never share a machine.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/FrontendProcess.h"
#include "support/Paths.h"

namespace frontendtest {
namespace {

namespace fs = std::filesystem;

class DemoMachine : public testing::Test {
protected:
    void SetUp() override {
        for (const char* part : {"HKLM.reg", "drive_c"})
            fs::copy(fs::path(testpaths::DemoMachine()) / part, copy.Path() / part, fs::copy_options::recursive);
    }

    nlohmann::json List(std::vector<std::string> more) {
        std::vector<std::string> arguments{"--machine", copy.Path().string(), "--format", "json"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        const Finished run = RunFrontend(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return nlohmann::json::parse(run.out)["records"];
    }

    static std::vector<nlohmann::json> OfKind(const nlohmann::json& records, int kind) {
        std::vector<nlohmann::json> out;
        for (const auto& record : records)
            if (record["kind"] == kind) out.push_back(record);
        return out;
    }

    TempFolder copy;
};

TEST_F(DemoMachine, ListsItsSitesWithTheirStatesBindingsAndCertificates) {
    const auto records = List({});
    const auto sites = OfKind(records, 3);
    ASSERT_EQ(sites.size(), 4u);
    EXPECT_EQ(records[0]["name"], "Default Web Site");
    EXPECT_EQ(sites[2]["name"], "Intranet (legacy)");
    EXPECT_EQ(sites[2]["state"], 4);  // serverAutoStart="false"
    // Two https bindings share one certificate: it is listed once.
    EXPECT_EQ(sites[1]["httpsBindings"].size(), 3u);
    EXPECT_EQ(sites[1]["certificates"],
              nlohmann::json::parse(R"(["WebHosting\\D4CA591B7BCAA55C4A133EA5D80488176F879B79",
                                        "My\\E308D38F35A0BB0D35BEEF30DBDBD84967CBDFCA"])"));
    const auto below = OfKind(records, 4);
    EXPECT_EQ(below.size(), 8u);
    EXPECT_EQ(records[3]["name"], "Default Web Site/api/docs");
    EXPECT_EQ(records[3]["isApplication"], false);
}

TEST_F(DemoMachine, ListsItsPoolsWithRuntimeAndPipeline) {
    const auto pools = List({"--apppools"});
    ASSERT_EQ(pools.size(), 8u);
    for (const auto& pool : pools) EXPECT_EQ(pool["kind"], 2);
    EXPECT_EQ(pools[1]["pipelineMode"], "Classic");
    EXPECT_EQ(pools[4]["name"], "ContosoApi");
    EXPECT_EQ(pools[4]["runtimeVersion"], "");
    EXPECT_EQ(pools[7]["poolState"], "Stopped");
}

}  // namespace
}  // namespace frontendtest
