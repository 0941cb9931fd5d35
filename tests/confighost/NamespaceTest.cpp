// Namespaces change no name: elements and attributes keep the names written in the file, prefix and all,
// under a default namespace too, and namespace declarations are attributes like any other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostTestSupport.h"

namespace hosttest {
namespace {

class NamespaceTest : public HostTest {};

TEST_F(NamespaceTest, NamesAreKeptAsWritten) {
    const std::string file =
        "<?xml version=\"1.0\"?>\n"
        "<configuration xmlns=\"http://schemas.microsoft.com/.NET/2.0/Configuration\">"
        "<system.applicationHost><sites>"
        "<site name=\"S\" id=\"1\" xmlns:p=\"urn:p\" p:note=\"n\" xml:lang=\"en\">"
        "<p:extra p:a=\"1\" b=\"2\" xmlns=\"\"/></site>"
        "</sites></system.applicationHost></configuration>";
    TempConfig config(file);
    Manager manager = OpenManager(config.Path());
    const std::vector<Element> sites = Items(Section(manager, SitesSection));
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_EQ(StringForm(sites[0], u"name"), u"S");
    EXPECT_EQ(StringForm(sites[0], u"p:note"), u"n");
    EXPECT_EQ(StringForm(sites[0], u"xml:lang"), u"en");
    EXPECT_EQ(StringForm(sites[0], u"xmlns:p"), u"urn:p");
    EXPECT_EQ(StringForm(sites[0], u"note"), std::nullopt);
    const Element extra = Child(sites[0], u"p:extra");
    ASSERT_TRUE(extra);
    EXPECT_EQ(Name(extra), u"p:extra");
    EXPECT_EQ(StringForm(extra, u"p:a"), u"1");
    EXPECT_EQ(StringForm(extra, u"b"), u"2");
    EXPECT_EQ(StringForm(extra, u"xmlns"), u"");
}

// Matched as written, a prefixed document element is not <configuration>: IIS's own files never carry
// a prefix, and a file that does holds none of the sections.
TEST_F(NamespaceTest, PrefixedConfigurationHoldsNoSections) {
    const std::string file =
        "<?xml version=\"1.0\"?>\n"
        "<c:configuration xmlns:c=\"http://schemas.microsoft.com/.NET/2.0/Configuration\">"
        "<system.applicationHost><sites><site name=\"S\" id=\"1\"/></sites>"
        "<applicationPools><add name=\"P\"/></applicationPools></system.applicationHost></c:configuration>";
    TempConfig config(file);
    Manager manager = OpenManager(config.Path());
    EXPECT_TRUE(Items(Section(manager, SitesSection)).empty());
    EXPECT_TRUE(Items(Section(manager, PoolsSection)).empty());
}

}  // namespace
}  // namespace hosttest
