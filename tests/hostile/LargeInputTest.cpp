// Configurations far larger or deeper than real servers have: the agent lists what they hold, exits with
// 0 and never runs out of stack.
#include <gtest/gtest.h>

#include <string>

#include "hostile/HostileRun.h"
#include "platform/Utf.h"

namespace hostile {
namespace {

std::u16string U16(const std::string& text) {
    return win::Utf8ToUtf16(text);
}

std::string Site(int id) {
    const std::string n = std::to_string(id);
    return "<site name=\"Site " + n + "\" id=\"" + n + "\"><application path=\"/\"><virtualDirectory path=\"/\" " +
           "physicalPath=\"C:\\sites\\" + n + "\" /></application><application path=\"/app\"><virtualDirectory " +
           "path=\"/\" physicalPath=\"C:\\apps\\" + n + "\" /></application><bindings><binding protocol=\"http\" " +
           "bindingInformation=\"*:80:site" + n + ".example\" /></bindings></site>\n";
}

// Real configurations grow mostly outside the two sections the agent reads (a <location> per folder
// with its own settings); here those make up the bulk of a file of at least `bytes`.
std::string HugeConfig(std::size_t bytes, int sites) {
    std::string config = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration>\n";
    const std::string filler(900, 'x');
    for (std::size_t i = 0; config.size() < bytes; ++i)
        config += "<location path=\"Site 1/folder" + std::to_string(i) +
                  "\"><system.webServer><security><authorization><add accessType=\"Allow\" users=\"" + filler +
                  "\" /></authorization></security></system.webServer></location>\n";
    config += "<system.applicationHost><applicationPools>";
    for (int id = 1; id <= sites; ++id) config += "<add name=\"Pool " + std::to_string(id) + "\" />";
    config += "</applicationPools><sites>\n";
    for (int id = 1; id <= sites; ++id) config += Site(id);
    return config + "</sites></system.applicationHost>\n</configuration>\n";
}

TEST(LargeInputTest, HundredMegabyteConfigurationIsListedInFull) {
    constexpr int Sites = 2000;
    testsupport::TempMachine machine;
    InstallIis(machine, HugeConfig(100u << 20, Sites));

    const AgentRun sites = RunAgent(machine, Mode::Sites);
    EXPECT_EQ(sites.outcome.exitCode, 0);
    ASSERT_TRUE(sites.records.has_value()) << sites.decodeError;
    ASSERT_EQ(sites.records->size(), 2u * Sites);  // each site, then its application /app
    const DecodedRecord& lastSite = (*sites.records)[2 * Sites - 2];
    EXPECT_EQ(lastSite.name, U16("Site " + std::to_string(Sites)));
    EXPECT_EQ(lastSite.physicalPath, U16("C:\\sites\\" + std::to_string(Sites)));
    EXPECT_EQ(sites.records->back().physicalPath, U16("C:\\apps\\" + std::to_string(Sites)));

    const AgentRun pools = RunAgent(machine, Mode::AppPools);
    EXPECT_EQ(pools.outcome.exitCode, 0);
    ASSERT_TRUE(pools.records.has_value()) << pools.decodeError;
    ASSERT_EQ(pools.records->size(), static_cast<std::size_t>(Sites));
    EXPECT_EQ(pools.records->back().name, U16("Pool " + std::to_string(Sites)));
}

// One site with ten thousand bindings, half of them https over a hundred certificates: every binding is
// filed in order, each certificate once, and the site after it is listed as usual.
TEST(LargeInputTest, TenThousandBindingsOnOneSite) {
    constexpr int Bindings = 10000;
    std::string bindings;
    std::vector<std::u16string> http;
    std::vector<std::u16string> https;
    std::vector<std::u16string> certificates;
    for (int i = 0; i < Bindings; ++i) {
        const std::string information = "10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256) + ":80:";
        if (i % 2 == 0) {
            bindings += "<binding protocol=\"http\" bindingInformation=\"" + information + "\" />";
            http.push_back(U16(information));
            continue;
        }
        const std::string hash = "HASH" + std::to_string(i / 2 % 100);
        bindings += "<binding protocol=\"https\" bindingInformation=\"" + information + "\" certificateHash=\"" + hash +
                    "\" certificateStoreName=\"My\" />";
        https.push_back(U16(information));
        if (i < 200) certificates.push_back(U16("My\\" + hash));
    }
    testsupport::TempMachine machine;
    InstallIis(machine, testsupport::ConfigWith("<site name=\"Busy\" id=\"1\"><bindings>" + bindings +
                                                "</bindings></site>" + "<site name=\"Next\" id=\"2\" />"));

    const AgentRun run = RunAgent(machine, Mode::Sites);
    EXPECT_EQ(run.outcome.exitCode, 0);
    ASSERT_TRUE(run.records.has_value()) << run.decodeError;
    ASSERT_EQ(run.records->size(), 2u);
    EXPECT_EQ((*run.records)[0].httpBindings, http);
    EXPECT_EQ((*run.records)[0].httpsBindings, https);
    EXPECT_EQ((*run.records)[0].certificates, certificates);
    EXPECT_EQ((*run.records)[1].name, u"Next");
}

std::string Nested(const std::string& name, int depth) {
    std::string xml;
    for (int i = 0; i < depth; ++i) xml += "<" + name + ">";
    for (int i = 0; i < depth; ++i) xml += "</" + name + ">";
    return xml;
}

// Elements nested far deeper than any stack of calls could follow, beside the sections, inside a site,
// inside an application and inside the pools section: the agent lists exactly what it lists without them.
TEST(LargeInputTest, DeepNestingChangesNothing) {
    constexpr int Depth = 200000;
    const std::string deep = Nested("x", Depth);
    const std::string site =
        "<site name=\"S\" id=\"1\">%S<application path=\"/\">%A<virtualDirectory path=\"/\" "
        "physicalPath=\"C:\\s\" /></application><application path=\"/a\" /><bindings>"
        "<binding protocol=\"http\" bindingInformation=\"*:80:\" /></bindings></site>";
    auto withJunk = [&](bool junk) {
        std::string sites = site;
        sites.replace(sites.find("%S"), 2, junk ? deep : "");
        sites.replace(sites.find("%A"), 2, junk ? Nested("application", 1000) : "");
        std::string config = testsupport::ConfigWith(sites, std::string("<add name=\"P\" />") + (junk ? deep : ""));
        if (junk)
            config.insert(config.find("<system.applicationHost>"), "<system.webServer>" + deep + "</system.webServer>");
        return config;
    };
    testsupport::TempMachine plain;
    InstallIis(plain, withJunk(false));
    testsupport::TempMachine deepMachine;
    InstallIis(deepMachine, withJunk(true));

    for (Mode mode : {Mode::Sites, Mode::AppPools}) {
        const AgentRun expected = RunAgent(plain, mode);
        const AgentRun run = RunAgent(deepMachine, mode);
        ASSERT_TRUE(expected.records.has_value() && !expected.records->empty());
        EXPECT_EQ(run.outcome.exitCode, 0);
        EXPECT_EQ(run.outcome.killedBySignal, std::nullopt);
        EXPECT_EQ(run.outcome.bytes, expected.outcome.bytes);
    }
}

}  // namespace
}  // namespace hostile
