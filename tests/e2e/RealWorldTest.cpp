// The public real-world configurations through the real agent: every one lists in both modes, and the
// records of several are checked against what their files say, worked out by hand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "iis/ExpectedRecords.h"
#include "iis/RecordLines.h"
#include "iis/TestMachine.h"
#include "support/AgentRun.h"
#include "support/Paths.h"

namespace iistest {
namespace {

using ::testing::ElementsAre;
using testsupport::AgentRun;
using testsupport::RunAgent;
using AgentMode = testsupport::ListingMode;

struct RealWorldCase {
    const char* file;
    size_t siteRunRecords;
    size_t pools;
};

void PrintTo(const RealWorldCase& c, std::ostream* out) {
    *out << c.file;
}

class RealWorldTest : public ::testing::TestWithParam<RealWorldCase> {
protected:
    AgentRun Browse(const std::string& file, AgentMode mode) {
        TestMachine machine;
        machine.WriteRegistry(IisRegistry(10, 0));
        machine.CopyConfig(testpaths::TestData() + "/realworld/" + file);
        return RunAgent(machine, mode);
    }
};

long Separators(const std::string& record) {
    return std::count(record.begin(), record.end(), '|');
}

TEST_P(RealWorldTest, ListsInBothModes) {
    const RealWorldCase& c = GetParam();
    const AgentRun sites = Browse(c.file, AgentMode::Sites);
    EXPECT_EQ(sites.outcome.exitCode, 0);
    EXPECT_TRUE(sites.outcome.connected);
    const std::vector<std::string> siteLines = RecordLines(sites);
    ASSERT_EQ(siteLines.size(), c.siteRunRecords);
    EXPECT_EQ(siteLines.front().rfind("3|", 0), 0u);
    for (const std::string& record : siteLines) {
        EXPECT_EQ(Separators(record), 12) << record;
        EXPECT_TRUE(record.rfind("3|", 0) == 0 || record.rfind("4|-1|", 0) == 0) << record;
    }

    const AgentRun pools = Browse(c.file, AgentMode::AppPools);
    EXPECT_EQ(pools.outcome.exitCode, 0);
    const std::vector<std::string> poolLines = RecordLines(pools);
    ASSERT_EQ(poolLines.size(), c.pools);
    for (const std::string& record : poolLines) {
        EXPECT_EQ(Separators(record), 12) << record;
        EXPECT_EQ(record.rfind("2|-1||", 0), 0u) << record;
        EXPECT_EQ(record.find("???"), std::string::npos) << record;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, RealWorldTest,
                         ::testing::Values(RealWorldCase{"01-nciocpl-pubslocator-6sites.config", 61, 8},
                                           RealWorldCase{"02-c1982-hosting-3sites.config", 3, 5},
                                           RealWorldCase{"03-hwcconsole.config", 1, 1},
                                           RealWorldCase{"04-skeframework-iisexpress-4sites.config", 4, 7},
                                           RealWorldCase{"05-oa-cjk-sitename-iisexpress.config", 2, 5},
                                           RealWorldCase{"06-supernova-ssl.config", 3, 1}));

class RealWorldRecordsTest : public RealWorldTest {};

TEST_F(RealWorldRecordsTest, HostingServerWithDefaultsElements) {
    const std::string file = "02-c1982-hosting-3sites.config";
    EXPECT_THAT(RecordLines(Browse(file, AgentMode::Sites)),
                ElementsAre(SiteRecord({.id = 1,
                                        .name = "Default Web Site",
                                        .physicalPath = "%SystemDrive%\\inetpub\\wwwroot",
                                        .http = "*:80:",
                                        .state = 4}),
                            SiteRecord({.id = 4,
                                        .name = "redisoncloud.com",
                                        .physicalPath = "C:\\vhosts\\redisoncloud.com\\http",
                                        .http = "*:80:redisoncloud.com$*:80:www.redisoncloud.com"}),
                            SiteRecord({.id = 5,
                                        .name = "ikinci.com",
                                        .physicalPath = "C:\\vhosts\\ikinci.com\\http",
                                        .http = "*:80:ikinci.com$*:80:www.ikinci.com"})));
    // Pools without their own runtime version or pipeline mode take those of applicationPoolDefaults.
    EXPECT_THAT(RecordLines(Browse(file, AgentMode::AppPools)),
                ElementsAre(PoolRecord("DefaultAppPool", "Started", "v4.0", "Integrated"),
                            PoolRecord(".NET v4.5 Classic", "Started", "v4.0", "Classic"),
                            PoolRecord(".NET v4.5", "Started", "v4.0", "Integrated"),
                            PoolRecord("redisoncloud.com", "Started", "v4.0", "Integrated"),
                            PoolRecord("ikinci.com", "Started", "v4.0", "Integrated")));
}

TEST_F(RealWorldRecordsTest, HostableWebCoreWithEmptyAddresses) {
    const std::string file = "03-hwcconsole.config";
    EXPECT_THAT(RecordLines(Browse(file, AgentMode::Sites)),
                ElementsAre(SiteRecord({.id = 1,
                                        .name = "WebSite",
                                        .physicalPath = "%systemdrive%\\inetpub\\wwwroot",
                                        .http = ":5000:localhost$:5000:127.0.0.1"})));
    EXPECT_THAT(RecordLines(Browse(file, AgentMode::AppPools)),
                ElementsAre(PoolRecord("DefaultAppPool", "Started", "", "Integrated")));
}

TEST_F(RealWorldRecordsTest, SiteNamedInChinese) {
    const std::string file = "05-oa-cjk-sitename-iisexpress.config";
    EXPECT_THAT(
        RecordLines(Browse(file, AgentMode::Sites)),
        ElementsAre(
            SiteRecord(
                {.id = 1, .name = "WebSite1", .physicalPath = "%IIS_SITES_HOME%\\WebSite1", .http = ":8080:localhost"}),
            SiteRecord({.id = 2,
                        .name = "OA企业办公系统",
                        .physicalPath = "E:\\-\\OA企业办公系统",
                        .http = "*:14986:localhost"})));
    EXPECT_THAT(RecordLines(Browse(file, AgentMode::AppPools)),
                ElementsAre(PoolRecord("Clr4IntegratedAppPool", "Started", "v4.0", "Integrated"),
                            PoolRecord("Clr4ClassicAppPool", "Started", "v4.0", "Classic"),
                            PoolRecord("Clr2IntegratedAppPool", "Started", "v2.0", "Integrated"),
                            PoolRecord("Clr2ClassicAppPool", "Started", "v2.0", "Classic"),
                            PoolRecord("UnmanagedClassicAppPool", "Started", "", "Classic")));
}

// Bindings after applications in the file; an https binding whose certificate the file does not carry.
TEST_F(RealWorldRecordsTest, HttpsOnlySiteWithADirectoryAndASecondApplication) {
    const std::string file = "06-supernova-ssl.config";
    EXPECT_THAT(RecordLines(Browse(file, AgentMode::Sites)),
                ElementsAre(SiteRecord({.id = 1,
                                        .name = "Supernova",
                                        .physicalPath = "D:\\resources\\web",
                                        .https = "*:443:*.cosoluce.fr",
                                        .certificates = "\\"}),
                            DirRecord(1, "/cdn", "Supernova/cdn", "D:\\resources\\ftp"),
                            AppRecord(1, "/api", "Supernova/api", "D:\\resources\\web\\api")));
    EXPECT_THAT(RecordLines(Browse(file, AgentMode::AppPools)),
                ElementsAre(PoolRecord("DefaultAppPool", "Started", "", "Classic")));
}

// The production server: its six sites (two stopped, one with a ten-digit id, other protocols left out),
// and nested applications beside a virtual directory of the same prefix.
TEST_F(RealWorldRecordsTest, ProductionServerSitesAndNestedApplications) {
    const AgentRun run = Browse("01-nciocpl-pubslocator-6sites.config", AgentMode::Sites);
    std::vector<std::string> sites;
    const std::vector<std::string> lines = RecordLines(run);
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(sites),
                 [](const std::string& record) { return record.rfind("3|", 0) == 0; });
    EXPECT_THAT(sites, ElementsAre(SiteRecord({.id = 1,
                                               .name = "pubsprod.lmbps.com",
                                               .physicalPath = "E:\\pubsprod\\root",
                                               .http = "10.16.32.193:80:",
                                               .https = "10.16.32.193:443:",
                                               .certificates = "\\"}),
                                   SiteRecord({.id = 2,
                                               .name = "GUAM",
                                               .physicalPath = "E:\\GUAM3",
                                               .http = "10.16.32.194:80:",
                                               .https = "10.16.32.194:443:$127.0.0.1:443:",
                                               .certificates = "\\"}),
                                   SiteRecord({.id = 1563995918,
                                               .name = "pert-ncidc.lmbps.com",
                                               .physicalPath = "E:\\webcontents\\pubssp.lmbps.com",
                                               .http = "10.16.32.195:80:",
                                               .state = 4}),
                                   SiteRecord({.id = 4,
                                               .name = "ncidc-guam.lmbps.com",
                                               .physicalPath = "E:\\GUAM3",
                                               .http = "10.16.32.197:80:",
                                               .https = "10.16.32.197:443:",
                                               .certificates = "\\",
                                               .state = 4}),
                                   SiteRecord({.id = 5,
                                               .name = "pubstraining.cancer.gov",
                                               .physicalPath = "E:\\pubstraining\\root",
                                               .http = "10.16.32.198:80:",
                                               .https = "10.16.32.198:443:",
                                               .certificates = "\\"}),
                                   SiteRecord({.id = 6,
                                               .name = "GuamTraining",
                                               .physicalPath = "E:\\GUAM4",
                                               .http = "10.16.32.199:80:",
                                               .https = "10.16.32.199:443:",
                                               .certificates = "\\"})));
    const std::string sharePoint = "C:\\Program Files\\Common Files\\Microsoft Shared\\Web Server Extensions\\14\\";
    EXPECT_THAT(
        lines,
        ::testing::IsSupersetOf(
            {AppRecord(1, "/m/ncipl", "pubsprod.lmbps.com/m/ncipl", "E:\\pubsprod\\m\\ncipl"),
             DirRecord(1, "/ncipl/pubimages", "pubsprod.lmbps.com/ncipl/pubimages",
                       "E:\\pubsprod\\runtimefiles\\cissecure\\ncipubs\\prodimages"),
             DirRecord(1563995918, "/_vti_bin", "pert-ncidc.lmbps.com/_vti_bin", sharePoint + "isapi"),
             AppRecord(1563995918, "/_vti_bin/sts", "pert-ncidc.lmbps.com/_vti_bin/sts", sharePoint + "isapi\\sts")}));
}

}  // namespace
}  // namespace iistest
