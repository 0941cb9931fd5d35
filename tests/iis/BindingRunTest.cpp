// A site's bindings as its record carries them: http and https binding texts whole and in order,
// duplicates kept, and each distinct certificate of the https bindings once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ExpectedRecords.h"
#include "IisRunFixture.h"

namespace iistest {
namespace {

using ::testing::ElementsAre;

struct BindingCase {
    const char* name;
    const char* bindings;  // binding elements of the site
    const char* http;
    const char* https;
    const char* certificates;
};

void PrintTo(const BindingCase& c, std::ostream* out) {
    *out << c.name;
}

class BindingRunTest : public IisRunTest, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(BindingRunTest, BindingsAreFiledIntoTheSiteRecord) {
    const BindingCase& c = GetParam();
    const RunOutcome outcome = Sites(testsupport::ConfigWith(std::string("<site name=\"S\" id=\"1\"><bindings>") +
                                                             c.bindings + "</bindings></site>"));
    EXPECT_EQ(outcome.result, 0);
    EXPECT_THAT(outcome.records, ElementsAre(SiteRecord({.id = 1,
                                                         .name = "S",
                                                         .physicalPath = "",
                                                         .http = c.http,
                                                         .https = c.https,
                                                         .certificates = c.certificates})));
}

std::string CaseName(const ::testing::TestParamInfo<BindingCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Bindings, BindingRunTest,
    ::testing::Values(
        BindingCase{"None", "", "", "", ""},
        BindingCase{"HttpAndHttpsWhole",
                    R"(<binding protocol="http" bindingInformation="10.0.0.1:80:www.example.com" />
                       <binding protocol="https" bindingInformation=":443:" certificateHash="AB12" certificateStoreName="MY" />)",
                    "10.0.0.1:80:www.example.com", ":443:", "MY\\AB12"},
        BindingCase{"OrderAndDuplicatesKept",
                    R"(<binding protocol="http" bindingInformation="*:8080:" />
                       <binding protocol="http" bindingInformation="*:80:" />
                       <binding protocol="http" bindingInformation="*:8080:" />)",
                    "*:8080:$*:80:$*:8080:", "", ""},
        BindingCase{
            "SameCertificateOnce",
            R"(<binding protocol="https" bindingInformation="*:443:a" certificateHash="ab12" certificateStoreName="My" />
                       <binding protocol="https" bindingInformation="*:443:b" certificateHash="ab12" certificateStoreName="My" />)",
            "", "*:443:a$*:443:b", "My\\ab12"},
        BindingCase{
            "CertificatesDifferingInCaseBothKept",
            R"(<binding protocol="https" bindingInformation="*:443:a" certificateHash="ab12" certificateStoreName="My" />
                       <binding protocol="https" bindingInformation="*:443:b" certificateHash="AB12" certificateStoreName="My" />
                       <binding protocol="https" bindingInformation="*:443:c" certificateHash="ab12" certificateStoreName="My" />)",
            "", "*:443:a$*:443:b$*:443:c", "My\\ab12$My\\AB12"},
        BindingCase{"HttpsWithoutCertificateGivesABackslashOnce",
                    R"(<binding protocol="https" bindingInformation="*:443:" />
                       <binding protocol="https" bindingInformation="*:8443:" />)",
                    "", "*:443:$*:8443:", "\\"},
        BindingCase{"OnlyTheExactProtocolWordsCount",
                    R"(<binding protocol="HTTP" bindingInformation="*:80:upper" />
                       <binding protocol="Https" bindingInformation="*:443:mixed" />
                       <binding protocol="net.tcp" bindingInformation="808:*" />
                       <binding protocol="ftp" bindingInformation="*:21:" />
                       <binding bindingInformation="*:81:noprotocol" />
                       <binding protocol="http" bindingInformation="*:80:lower" />)",
                    "*:80:lower", "", ""},
        BindingCase{"TextsWithJoinerAndNonAsciiKeptAsTheyAre",
                    R"(<binding protocol="http" bindingInformation="*:80:a$b.example" />
                       <binding protocol="https" bindingInformation="*:443:bücher.example" certificateHash="h$1" certificateStoreName="Web Hosting" />)",
                    "*:80:a$b.example", "*:443:bücher.example", "Web Hosting\\h$1"}),
    CaseName);

}  // namespace
}  // namespace iistest
