// A configuration that is not well-formed XML, as a user would hand it to the frontend with --config: the
// real agent lists nothing from it and exits with 0, as it does when the configuration system refuses the
// file. A file in ISO-8859-1 is listed with its characters decoded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/FrontendProcess.h"

namespace frontendtest {
namespace {

std::string Config(const std::string& declaration, const std::string& sites, const std::string& pools) {
    return declaration + "\n<configuration><system.applicationHost><applicationPools>" + pools +
           "</applicationPools><sites>" + sites + "</sites></system.applicationHost></configuration>\n";
}

const std::string Utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const std::string Pool = R"(<add name="P" />)";

std::string Site(const std::string& name) {
    return "<site name=\"" + name +
           "\" id=\"1\"><bindings><binding protocol=\"http\" bindingInformation=\"*:80:\" />"
           "</bindings></site>";
}

struct MalformedConfig {
    const char* name;
    std::string bytes;
};

void PrintTo(const MalformedConfig& config, std::ostream* out) {
    *out << config.name;
}

// The frontend, with the real agent, on `bytes` as the configuration.
Finished List(const std::string& bytes, std::vector<std::string> more) {
    TempFolder folder;
    const std::filesystem::path config = folder.Path() / "applicationHost.config";
    WriteFileBytes(config, bytes);
    std::vector<std::string> arguments{"--config", config.string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return RunFrontend(arguments);
}

class FrontendMalformedConfig : public testing::TestWithParam<MalformedConfig> {};

TEST_P(FrontendMalformedConfig, ListsNothingAndExitsWithZero) {
    for (bool pools : {false, true}) {
        SCOPED_TRACE(pools ? "pools" : "sites");
        std::vector<std::string> more{"--format", "raw"};
        if (pools) more.push_back("--apppools");
        const Finished run = List(GetParam().bytes, more);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "");
        // The one line of an empty listing, naming the reader's refusal.
        EXPECT_THAT(run.err, testing::StartsWith("frontend: nothing listed: "));
        EXPECT_THAT(run.err, testing::HasSubstr(": Configuration file is not well-formed XML: "));
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, FrontendMalformedConfig,
    testing::Values(MalformedConfig{"BareAmpersand", Config(Utf8, Site("a & b"), Pool)},
                    MalformedConfig{"IllFormedUtf8", Config(Utf8,
                                                            Site("a\xFF"
                                                                 "b"),
                                                            Pool)},
                    MalformedConfig{"DoctypeWithAnEntity", "<!DOCTYPE configuration [<!ENTITY e \"x\">]>" +
                                                               Config("", Site("&e;"), Pool).substr(1)},
                    MalformedConfig{"LessThanInAPool", Config(Utf8, Site("S"), R"(<add name="a<b" />)")},
                    MalformedConfig{"NewlineBeforeTheDeclaration", "\n" + Config(Utf8, Site("S"), Pool)}),
    [](const testing::TestParamInfo<MalformedConfig>& info) { return std::string(info.param.name); });

TEST(FrontendLatin1Config, IsListedDecoded) {
    const Finished run =
        List(Config("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", Site("Caf\xE9 \xC0 la carte"), Pool),
             {"--format", "json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json records = nlohmann::json::parse(run.out)["records"];
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["name"], "Caf\xC3\xA9 \xC3\x80 la carte");
}

}  // namespace
}  // namespace frontendtest
