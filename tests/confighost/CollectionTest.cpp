// Collections: which elements have one, what their items are, and how <clear/> and <remove/> shape them.
#include <gtest/gtest.h>

#include "HostTestSupport.h"

namespace hosttest {
namespace {

using Names = std::vector<std::u16string>;

class CollectionTest : public HostTest {};

TEST_F(CollectionTest, SitesSectionClearAndRemove) {
    struct Case {
        const char* what;
        const char* sites;
        Names expected;
    };
    const Case cases[] = {
        {"document order", R"(<site name="b"/><site name="a"/><site name="c"/>)", {u"b", u"a", u"c"}},
        {"defaults are not items",
         R"(<siteDefaults/><site name="a"/><applicationDefaults/><site name="b"/><virtualDirectoryDefaults/>)",
         {u"a", u"b"}},
        {"other elements before the items", R"(<siteDefaults/><site name="a"/><site name="b"/>)", {u"a", u"b"}},
        {"other elements after the items", R"(<site name="a"/><site name="b"/><siteDefaults/>)", {u"a", u"b"}},
        {"clear drops what came before", R"(<site name="a"/><site name="b"/><clear/><site name="c"/>)", {u"c"}},
        {"clear at the end", R"(<site name="a"/><clear/>)", {}},
        {"remove one", R"(<site name="a"/><site name="b"/><site name="c"/><remove name="b"/>)", {u"a", u"c"}},
        {"remove ignores ASCII case", R"(<site name="Default Web Site"/><remove name="DEFAULT web SITE"/>)", {}},
        {"remove keeps other letters exact", R"(<site name="Café"/><remove name="CAFÉ"/>)", {u"Café"}},
        {"remove of an unknown key", R"(<site name="a"/><remove name="z"/>)", {u"a"}},
        {"remove acts on earlier items only", R"(<remove name="a"/><site name="a"/>)", {u"a"}},
        {"remove then add again",
         R"(<site name="a"/><site name="b"/><remove name="A"/><site name="a"/>)",
         {u"b", u"a"}},
        {"remove after clear", R"(<site name="a"/><clear/><site name="b"/><remove name="b"/><site name="c"/>)", {u"c"}},
        {"remove without a key removes unnamed items", R"(<site id="1"/><site name="a"/><remove/>)", {u"a"}},
        {"other elements are not items", R"(<site name="a"/><add name="x"/><application path="/"/>)", {u"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempConfig config(ConfigXml(c.sites));
        Manager manager = OpenManager(config.Path());
        EXPECT_EQ(ItemNames(Section(manager, SitesSection)), c.expected);
    }
}

// Each collection removes by its own key.
TEST_F(CollectionTest, EveryCollectionRemovesByItsKey) {
    const std::string xml = ConfigXml(
        R"(<site name="s" id="1">
             <bindings>
               <binding protocol="http" bindingInformation="*:80:a"/>
               <binding protocol="http" bindingInformation="*:80:b"/>
               <binding protocol="https" bindingInformation="*:80:a"/>
               <remove protocol="HTTP" bindingInformation="*:80:A"/>
               <remove protocol="http"/>
             </bindings>
             <application path="/"><virtualDirectory path="/"/><virtualDirectory path="/Docs"/>
               <remove path="/docs"/></application>
             <application path="/App"/>
             <application path="/Other"/>
             <remove path="/app"/>
           </site>)",
        R"(<add name="One"/><add name="Two"/><remove name="one"/>)");
    TempConfig config(xml);
    Manager manager = OpenManager(config.Path());
    const std::vector<Element> sites = Items(Section(manager, SitesSection));
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_EQ(ItemNames(Child(sites[0], u"bindings"), u"bindingInformation"), (Names{u"*:80:b", u"*:80:a"}));
    EXPECT_EQ(ItemNames(Child(sites[0], u"bindings"), u"protocol"), (Names{u"http", u"https"}));
    const std::vector<Element> applications = Items(sites[0]);
    EXPECT_EQ(ItemNames(sites[0], u"path"), (Names{u"/", u"/Other"}));
    EXPECT_EQ(ItemNames(applications[0], u"path"), Names{u"/"});
    EXPECT_EQ(ItemNames(Section(manager, PoolsSection)), Names{u"Two"});
}

TEST_F(CollectionTest, ElementsWithoutACollectionAnswerNone) {
    const std::string xml = ConfigXml(
        R"(<site name="s"><bindings><binding protocol="http"/></bindings><logFile/>
             <application path="/"><virtualDirectory path="/"/></application></site><siteDefaults/>)",
        R"(<add name="p"/><applicationPoolDefaults/>)");
    TempConfig config(xml);
    Manager manager = OpenManager(config.Path());
    Element sites = Section(manager, SitesSection);
    Element site = Items(sites)[0];
    Element application = Items(site)[0];
    const Element withoutCollection[] = {
        Items(Child(site, u"bindings"))[0],
        Items(application)[0],
        Child(site, u"logFile"),
        Child(sites, u"siteDefaults"),
        Items(Section(manager, PoolsSection))[0],
        Child(Section(manager, PoolsSection), u"applicationPoolDefaults"),
    };
    for (const Element& element : withoutCollection) {
        SCOPED_TRACE(Narrow(Name(element)));
        win::ComPtr<win::IAppHostElementCollection> collection;
        EXPECT_EQ(element->get_Collection(collection.Put()), win::S_OK);
        EXPECT_FALSE(collection);
    }
}

TEST_F(CollectionTest, ASiteAlwaysHasBindings) {
    TempConfig config(ConfigXml(R"(<site name="bare" id="1"/><site name="empty" id="2"><bindings/></site>)"));
    Manager manager = OpenManager(config.Path());
    for (const Element& site : Items(Section(manager, SitesSection))) {
        Element bindings = Child(site, u"bindings");
        ASSERT_TRUE(bindings);
        EXPECT_EQ(Name(bindings), u"bindings");
        win::ComPtr<win::IAppHostElementCollection> collection;
        ASSERT_EQ(bindings->get_Collection(collection.Put()), win::S_OK);
        ASSERT_TRUE(collection);
        win::DWORD count = 99;
        EXPECT_EQ(collection->get_Count(&count), win::S_OK);
        EXPECT_EQ(count, 0u);
    }
}

// Only a site's "bindings" is made up; any other child the file lacks is not found.
TEST_F(CollectionTest, AChildThatIsNotInTheFileIsNotFound) {
    TempConfig config(ConfigXml(R"(<site name="s"><application path="/"/></site><siteDefaults/>)"));
    Manager manager = OpenManager(config.Path());
    Element sites = Section(manager, SitesSection);
    Element site = Items(sites)[0];
    const std::pair<Element, std::u16string_view> missing[] = {
        {site, u"logFile"}, {site, u"Bindings"}, {site, u""}, {Items(site)[0], u"bindings"}, {sites, u"bindings"},
    };
    for (const auto& [element, name] : missing) {
        SCOPED_TRACE(Narrow(name));
        Element child;
        EXPECT_EQ(GetChild(element, name, child), win::HRESULT_INVALID_INDEX);
        EXPECT_FALSE(child);
    }
    EXPECT_EQ(Name(Child(sites, u"siteDefaults")), u"siteDefaults");
}

TEST_F(CollectionTest, GetItemTakesAZeroBasedIntegerIndex) {
    TempConfig config(ConfigXml(R"(<site name="a"/><site name="b"/>)"));
    Manager manager = OpenManager(config.Path());
    win::ComPtr<win::IAppHostElementCollection> collection;
    ASSERT_EQ(Section(manager, SitesSection)->get_Collection(collection.Put()), win::S_OK);
    struct Case {
        win::VARTYPE vt;
        win::LONG value;
        win::HRESULT expected;
        std::u16string_view name;
    };
    const Case cases[] = {
        {win::VT_UI4, 1, win::S_OK, u"b"},
        {win::VT_I4, 0, win::S_OK, u"a"},
        {win::VT_INT, 1, win::S_OK, u"b"},
        {win::VT_UINT, 0, win::S_OK, u"a"},
        {win::VT_UI4, 2, win::HRESULT_INVALID_INDEX, {}},
        {win::VT_I4, -1, win::HRESULT_INVALID_INDEX, {}},
        {win::VT_UI4, -1, win::HRESULT_INVALID_INDEX, {}},
        {win::VT_EMPTY, 0, win::E_INVALIDARG, {}},
        {win::VT_BOOL, 0, win::E_INVALIDARG, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vt) + " " + std::to_string(c.value));
        win::VARIANT index{};
        index.vt = c.vt;
        index.lVal = c.value;
        Element item;
        EXPECT_EQ(collection->get_Item(index, item.Put()), c.expected);
        if (c.expected == win::S_OK) {
            EXPECT_EQ(StringForm(item, u"name"), std::u16string(c.name));
        } else {
            EXPECT_FALSE(item);
        }
    }
}

TEST_F(CollectionTest, NullOutPointersArePointerErrors) {
    TempConfig config(ConfigXml(R"(<site name="a"/>)"));
    Manager manager = OpenManager(config.Path());
    Element sites = Section(manager, SitesSection);
    win::ComPtr<win::IAppHostElementCollection> collection;
    ASSERT_EQ(sites->get_Collection(collection.Put()), win::S_OK);
    win::VARIANT index{};
    index.vt = win::VT_UI4;
    win::UniqueBstr name = Bstr(u"name");
    EXPECT_EQ(sites->get_Collection(nullptr), win::E_POINTER);
    EXPECT_EQ(sites->get_Name(nullptr), win::E_POINTER);
    EXPECT_EQ(sites->GetElementByName(name.Get(), nullptr), win::E_POINTER);
    EXPECT_EQ(sites->GetPropertyByName(name.Get(), nullptr), win::E_POINTER);
    EXPECT_EQ(collection->get_Count(nullptr), win::E_POINTER);
    EXPECT_EQ(collection->get_Item(index, nullptr), win::E_POINTER);
}

}  // namespace
}  // namespace hosttest
