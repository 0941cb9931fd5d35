// Input no configuration system should meet, and input the size of a large hosting server: the host
// answers without crashing, and large collections stay whole.
#include <gtest/gtest.h>

#include "HostTestSupport.h"

namespace hosttest {
namespace {

class BadInputTest : public HostTest {};

std::string ManySites(std::size_t count) {
    std::string sites;
    for (std::size_t i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        sites += "<site name=\"site" + n + "\" id=\"" + n +
                 "\"><application path=\"/\"><virtualDirectory path=\"/\" "
                 "physicalPath=\"D:\\www\\" +
                 n +
                 "\"/></application><bindings><binding protocol=\"http\" "
                 "bindingInformation=\"*:80:site" +
                 n + ".example\"/></bindings></site>\n";
    }
    return sites;
}

TEST_F(BadInputTest, ManySitesListInFull) {
    constexpr std::size_t Count = 20000;
    TempConfig config(ConfigXml(ManySites(Count) + "<siteDefaults serverAutoStart=\"false\"/>"));
    Manager manager = OpenManager(config.Path());
    Element sites = Section(manager, SitesSection);
    win::ComPtr<win::IAppHostElementCollection> collection;
    ASSERT_EQ(sites->get_Collection(collection.Put()), win::S_OK);
    win::DWORD count = 0;
    ASSERT_EQ(collection->get_Count(&count), win::S_OK);
    EXPECT_EQ(count, Count);
    win::VARIANT index{};
    index.vt = win::VT_UI4;
    index.ulVal = Count - 1;
    Element last;
    ASSERT_EQ(collection->get_Item(index, last.Put()), win::S_OK);
    EXPECT_EQ(StringForm(last, u"name"), u"site20000");
    EXPECT_EQ(StringForm(last, u"state"), u"Stopped");
    EXPECT_EQ(ItemNames(Child(last, u"bindings"), u"bindingInformation"),
              std::vector<std::u16string>{u"*:80:site20000.example"});
    EXPECT_EQ(Name(Child(sites, u"siteDefaults")), u"siteDefaults");
}

TEST_F(BadInputTest, ManyRemovesOfManyItems) {
    std::string sites;
    for (int i = 0; i < 5000; ++i) sites += "<site name=\"S" + std::to_string(i) + "\"/>";
    for (int i = 0; i < 5000; i += 2) sites += "<remove name=\"s" + std::to_string(i) + "\"/>";
    TempConfig config(ConfigXml(sites));
    Manager manager = OpenManager(config.Path());
    const std::vector<std::u16string> names = ItemNames(Section(manager, SitesSection));
    ASSERT_EQ(names.size(), 2500u);
    EXPECT_EQ(names.front(), u"S1");
    EXPECT_EQ(names.back(), u"S4999");
}

TEST_F(BadInputTest, OddShapesLoadWithoutHarm) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<d>";
    for (int i = 0; i < 100000; ++i) deep += "</d>";
    std::string manyAttributes = "<site name=\"wide\"";
    for (int i = 0; i < 5000; ++i) manyAttributes += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    manyAttributes += "/>";
    const std::string longValue(1 << 20, 'x');
    const struct {
        const char* what;
        std::string sites;
    } cases[] = {
        {"deep nesting", "<site name=\"deep\">" + deep + "</site>"},
        {"many attributes", manyAttributes},
        {"a long value", "<site name=\"" + longValue + "\"/>"},
        {"comments, CDATA and processing instructions",
         "<!-- c --><site name=\"x\"><![CDATA[ text ]]><?pi data?>text</site>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempConfig config(ConfigXml(c.sites));
        Manager manager = OpenManager(config.Path());
        EXPECT_EQ(Items(Section(manager, SitesSection)).size(), 1u);
    }
}

TEST_F(BadInputTest, RepeatedAttributeAmongManyIsNotWellFormed) {
    std::string site = "<site name=\"wide\"";
    for (int i = 0; i < 100; ++i) site += " a" + std::to_string(i) + "=\"\"";
    site += " a42=\"again\"/>";
    TempConfig config(ConfigXml(site));
    Manager manager = OpenManager(config.Path());
    Element element;
    EXPECT_EQ(GetSection(manager, SitesSection, RootPath, element), win::HRESULT_INVALID_DATA);
}

}  // namespace
}  // namespace hosttest
