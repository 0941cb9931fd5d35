// Properties: the schema's types and defaults, typed values and string forms, texts that do not parse,
// and properties that are not there.
#include <gtest/gtest.h>

#include <span>

#include "HostTestSupport.h"

namespace hosttest {
namespace {

class PropertyTest : public HostTest {
protected:
    void TearDown() override {
        sitesSection_ = poolsSection_ = nullptr;
        manager_ = nullptr;
        HostTest::TearDown();
    }

    // The first site, its first binding, application and virtual directory, and the first pool.
    void Load(const std::string& sites, const std::string& pools = "") {
        config_ = std::make_unique<TempConfig>(ConfigXml(sites, pools));
        manager_ = OpenManager(config_->Path());
        sitesSection_ = Section(manager_, SitesSection);
        poolsSection_ = Section(manager_, PoolsSection);
    }
    Element Site(std::size_t i = 0) { return Items(sitesSection_).at(i); }
    Element Pool(std::size_t i = 0) { return Items(poolsSection_).at(i); }
    Element Binding() { return Items(Child(Site(), u"bindings")).at(0); }
    Element Application(std::size_t site = 0, std::size_t i = 0) { return Items(Site(site)).at(i); }
    Element Directory(std::size_t application = 0, std::size_t i = 0) {
        return Items(Application(0, application)).at(i);
    }

    std::unique_ptr<TempConfig> config_;
    Manager manager_;
    Element sitesSection_;
    Element poolsSection_;
};

struct Typed {
    win::VARTYPE vt;
    std::uint32_t number;      // VT_UI4, VT_I4
    bool flag;                 // VT_BOOL
    std::u16string_view text;  // VT_BSTR
};

void ExpectTyped(const Element& element, std::u16string_view name, const Typed& expected) {
    SCOPED_TRACE(Narrow(name));
    win::UniqueVariant value;
    ASSERT_EQ(TypedValue(element, name, value), win::S_OK);
    ASSERT_EQ(value.Get().vt, expected.vt);
    switch (expected.vt) {
        case win::VT_UI4:
            EXPECT_EQ(value.Get().ulVal, expected.number);
            break;
        case win::VT_I4:
            EXPECT_EQ(value.Get().lVal, static_cast<win::LONG>(expected.number));
            break;
        case win::VT_BOOL:
            EXPECT_EQ(value.Get().boolVal, expected.flag ? win::VARIANT_TRUE : win::VARIANT_FALSE);
            break;
        case win::VT_BSTR:
            EXPECT_EQ(Text(value.Get().bstrVal), expected.text);
            break;
        default:
            ADD_FAILURE() << "unexpected type";
    }
}

// A property's expected typed value and string form.
struct PropertyCase {
    Element element;
    std::u16string_view name;
    Typed typed;
    std::u16string_view stringForm;
};

void ExpectProperties(std::span<const PropertyCase> cases) {
    for (const PropertyCase& c : cases) {
        ExpectTyped(c.element, c.name, c.typed);
        EXPECT_EQ(StringForm(c.element, c.name), std::u16string(c.stringForm)) << Narrow(c.name);
    }
}

TEST_F(PropertyTest, SchemaDefaultsOfAnElementThatWritesNothing) {
    Load(R"(<site><bindings><binding/></bindings><application><virtualDirectory/></application></site>)", R"(<add/>)");
    const PropertyCase cases[] = {
        {Site(), u"name", {win::VT_BSTR, 0, false, u""}, u""},
        {Site(), u"id", {win::VT_UI4, 0, false, {}}, u"0"},
        {Site(), u"serverAutoStart", {win::VT_BOOL, 0, true, {}}, u"true"},
        {Binding(), u"protocol", {win::VT_BSTR, 0, false, u""}, u""},
        {Binding(), u"bindingInformation", {win::VT_BSTR, 0, false, u""}, u""},
        {Binding(), u"certificateHash", {win::VT_BSTR, 0, false, u""}, u""},
        {Binding(), u"certificateStoreName", {win::VT_BSTR, 0, false, u""}, u""},
        {Application(), u"path", {win::VT_BSTR, 0, false, u""}, u""},
        {Application(), u"applicationPool", {win::VT_BSTR, 0, false, u""}, u""},
        {Directory(), u"path", {win::VT_BSTR, 0, false, u""}, u""},
        {Directory(), u"physicalPath", {win::VT_BSTR, 0, false, u""}, u""},
        {Pool(), u"name", {win::VT_BSTR, 0, false, u""}, u""},
        {Pool(), u"managedRuntimeVersion", {win::VT_BSTR, 0, false, u""}, u""},
        {Pool(), u"managedPipelineMode", {win::VT_I4, 0, false, {}}, u"Integrated"},
        {Pool(), u"autoStart", {win::VT_BOOL, 0, true, {}}, u"true"},
    };
    ExpectProperties(cases);
}

TEST_F(PropertyTest, WrittenValuesAndTheirStringForms) {
    Load(R"(<site name="Default Web Site" id="0042" serverAutoStart="FALSE">
              <bindings><binding protocol="https" bindingInformation="*:443:" certificateHash="AB12"
                                 certificateStoreName="My"/></bindings>
              <application path="/" applicationPool="P"><virtualDirectory path="/" physicalPath="C:\w"/></application>
            </site>
            <site id="4294967295" serverAutoStart="True"/>)",
         R"(<add name="P" managedRuntimeVersion="v4.0" managedPipelineMode="cLaSsIc" autoStart="false"/>)");
    const PropertyCase cases[] = {
        {Site(), u"name", {win::VT_BSTR, 0, false, u"Default Web Site"}, u"Default Web Site"},
        {Site(), u"id", {win::VT_UI4, 42, false, {}}, u"42"},
        {Site(), u"serverAutoStart", {win::VT_BOOL, 0, false, {}}, u"false"},
        {Site(1), u"id", {win::VT_UI4, 4294967295u, false, {}}, u"4294967295"},
        {Site(1), u"serverAutoStart", {win::VT_BOOL, 0, true, {}}, u"true"},
        {Binding(), u"protocol", {win::VT_BSTR, 0, false, u"https"}, u"https"},
        {Binding(), u"certificateHash", {win::VT_BSTR, 0, false, u"AB12"}, u"AB12"},
        {Binding(), u"certificateStoreName", {win::VT_BSTR, 0, false, u"My"}, u"My"},
        {Application(), u"applicationPool", {win::VT_BSTR, 0, false, u"P"}, u"P"},
        {Directory(), u"physicalPath", {win::VT_BSTR, 0, false, u"C:\\w"}, u"C:\\w"},
        {Pool(), u"managedRuntimeVersion", {win::VT_BSTR, 0, false, u"v4.0"}, u"v4.0"},
        {Pool(), u"managedPipelineMode", {win::VT_I4, 1, false, {}}, u"Classic"},
        {Pool(), u"autoStart", {win::VT_BOOL, 0, false, {}}, u"false"},
    };
    ExpectProperties(cases);
}

// The typed read fails with invalid data and leaves the caller's VARIANT as it was; the string form is
// the text as written.
TEST_F(PropertyTest, ATextThatDoesNotParseFailsTheTypedReadOnly) {
    const struct {
        const char* site;
        const char* pool;
        std::u16string_view name;
        std::u16string_view written;
    } cases[] = {
        {R"(id="abc")", "", u"id", u"abc"},
        {R"(id="")", "", u"id", u""},
        {R"(id="-1")", "", u"id", u"-1"},
        {R"(id="+1")", "", u"id", u"+1"},
        {R"(id=" 1")", "", u"id", u" 1"},
        {R"(id="4294967296")", "", u"id", u"4294967296"},
        {R"(id="99999999999999999999")", "", u"id", u"99999999999999999999"},
        {R"(id="1.5")", "", u"id", u"1.5"},
        {R"(serverAutoStart="yes")", "", u"serverAutoStart", u"yes"},
        {R"(serverAutoStart="1")", "", u"serverAutoStart", u"1"},
        {R"(serverAutoStart="true ")", "", u"serverAutoStart", u"true "},
        {"", R"(autoStart="")", u"autoStart", u""},
        {"", R"(managedPipelineMode="Fast")", u"managedPipelineMode", u"Fast"},
        {"", R"(managedPipelineMode="1")", u"managedPipelineMode", u"1"},
        {"", R"(managedPipelineMode="")", u"managedPipelineMode", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.site) + c.pool);
        Load(std::string("<site ") + c.site + "/>", std::string("<add ") + c.pool + "/>");
        Element element = c.site[0] != '\0' ? Site() : Pool();
        win::ComPtr<win::IAppHostProperty> property;
        ASSERT_EQ(GetProperty(element, c.name, property), win::S_OK);
        win::VARIANT untouched{};
        untouched.vt = win::VT_I2;
        untouched.lVal = 1234;
        EXPECT_EQ(property->get_Value(&untouched), win::HRESULT_INVALID_DATA);
        EXPECT_EQ(untouched.vt, win::VT_I2);
        EXPECT_EQ(untouched.lVal, 1234);
        EXPECT_EQ(StringForm(element, c.name), std::u16string(c.written));
    }
}

TEST_F(PropertyTest, RuntimeStateComesFromAutoStartUnlessStated) {
    const struct {
        const char* what;
        const char* sites;
        const char* pools;
        std::u16string_view siteState;
        std::u16string_view poolState;
    } cases[] = {
        {"started by default", "<site/>", "<add/>", u"Started", u"Started"},
        {"auto start true", R"(<site serverAutoStart="true"/>)", R"(<add autoStart="TRUE"/>)", u"Started", u"Started"},
        {"auto start false", R"(<site serverAutoStart="false"/>)", R"(<add autoStart="False"/>)", u"Stopped",
         u"Stopped"},
        {"auto start that does not parse", R"(<site serverAutoStart="maybe"/>)", R"(<add autoStart="0"/>)", u"Unknown",
         u"Unknown"},
        {"a written state stands as written", R"(<site state="stopping" serverAutoStart="true"/>)",
         R"(<add state="Paused?" autoStart="false"/>)", u"stopping", u"Paused?"},
        {"an empty written state", R"(<site state=""/>)", R"(<add state=""/>)", u"", u""},
        {"auto start from the defaults", R"(<site/><siteDefaults serverAutoStart="false"/>)",
         R"(<add/><applicationPoolDefaults autoStart="false"/>)", u"Stopped", u"Stopped"},
        {"state never from the defaults", R"(<site/><siteDefaults state="Stopped"/>)",
         R"(<add/><applicationPoolDefaults state="Stopped"/>)", u"Started", u"Started"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.sites, c.pools);
        EXPECT_EQ(StringForm(Site(), u"state"), std::u16string(c.siteState));
        EXPECT_EQ(StringForm(Pool(), u"state"), std::u16string(c.poolState));
    }
}

// The state has a string form only; its typed value is that same text.
TEST_F(PropertyTest, RuntimeStateTypedValueIsItsText) {
    Load(R"(<site serverAutoStart="false"/>)");
    ExpectTyped(Site(), u"state", {win::VT_BSTR, 0, false, u"Stopped"});
}

TEST_F(PropertyTest, SiteAndPoolTakeMissingAttributesFromTheirDefaults) {
    Load(R"(<site name="inherits"/><site name="own" serverAutoStart="true" logFormat="IIS"/>
            <siteDefaults serverAutoStart="false" logFormat="W3C" name="N" id="7"/>)",
         R"(<add name="inherits"/><add name="own" managedRuntimeVersion="v2.0" managedPipelineMode="Integrated"/>
            <applicationPoolDefaults name="N" managedRuntimeVersion="v4.0" managedPipelineMode="Classic"
                                     queueLength="4000"/>)");
    EXPECT_EQ(StringForm(Site(0), u"serverAutoStart"), u"false");
    EXPECT_EQ(StringForm(Site(0), u"logFormat"), u"W3C");
    EXPECT_EQ(StringForm(Site(0), u"state"), u"Stopped");
    EXPECT_EQ(StringForm(Site(1), u"serverAutoStart"), u"true");
    EXPECT_EQ(StringForm(Site(1), u"logFormat"), u"IIS");
    EXPECT_EQ(StringForm(Pool(0), u"managedRuntimeVersion"), u"v4.0");
    ExpectTyped(Pool(0), u"managedPipelineMode", {win::VT_I4, 1, false, {}});
    EXPECT_EQ(StringForm(Pool(0), u"queueLength"), u"4000");
    EXPECT_EQ(StringForm(Pool(1), u"managedRuntimeVersion"), u"v2.0");
    EXPECT_EQ(StringForm(Pool(1), u"managedPipelineMode"), u"Integrated");
}

// Nearest first: the application's own, then the site's, then the section's defaults.
TEST_F(PropertyTest, ApplicationAndVirtualDirectoryDefaultsChains) {
    Load(R"(<site name="withDefaults">
              <applicationDefaults applicationPool="SitePool"/>
              <virtualDirectoryDefaults physicalPath="site" logonMethod="Site"/>
              <application path="/own" applicationPool="OwnPool">
                <virtualDirectoryDefaults physicalPath="application"/>
                <virtualDirectory path="/own" physicalPath="own"/>
                <virtualDirectory path="/fromApplication"/>
              </application>
              <application path="/fromSite"><virtualDirectory path="/fromSite"/></application>
            </site>
            <site name="bare"><application path="/"><virtualDirectory path="/"/></application></site>
            <applicationDefaults applicationPool="SectionPool" path="/nope"/>
            <virtualDirectoryDefaults physicalPath="section" logonMethod="Section" allowSubDirConfig="true"
                                      path="/nope"/>)");
    const Element own = Application(0, 0);
    const Element fromSite = Application(0, 1);
    const Element bare = Application(1, 0);
    EXPECT_EQ(StringForm(own, u"applicationPool"), u"OwnPool");
    EXPECT_EQ(StringForm(fromSite, u"applicationPool"), u"SitePool");
    EXPECT_EQ(StringForm(bare, u"applicationPool"), u"SectionPool");
    EXPECT_EQ(StringForm(bare, u"path"), u"/");

    const struct {
        Element directory;
        std::u16string_view physicalPath;
        std::u16string_view logonMethod;
    } directories[] = {
        {Items(own).at(0), u"own", u"Site"},
        {Items(own).at(1), u"application", u"Site"},
        {Items(fromSite).at(0), u"site", u"Site"},
        {Items(bare).at(0), u"section", u"Section"},
    };
    for (const auto& d : directories) {
        SCOPED_TRACE(Narrow(*StringForm(d.directory, u"path")));
        EXPECT_EQ(StringForm(d.directory, u"physicalPath"), std::u16string(d.physicalPath));
        EXPECT_EQ(StringForm(d.directory, u"logonMethod"), std::u16string(d.logonMethod));
        EXPECT_EQ(StringForm(d.directory, u"allowSubDirConfig"), u"true");
    }
}

TEST_F(PropertyTest, KeysAreNeverTakenFromDefaults) {
    Load(R"(<site><application><virtualDirectory/></application></site>
            <siteDefaults name="SiteName" id="12"/>
            <applicationDefaults path="/app"/>
            <virtualDirectoryDefaults path="/dir"/>)",
         R"(<add/><applicationPoolDefaults name="PoolName"/>)");
    ExpectTyped(Site(), u"id", {win::VT_UI4, 0, false, {}});
    EXPECT_EQ(StringForm(Site(), u"name"), u"");
    EXPECT_EQ(StringForm(Application(), u"path"), u"");
    EXPECT_EQ(StringForm(Directory(), u"path"), u"");
    EXPECT_EQ(StringForm(Pool(), u"name"), u"");
}

TEST_F(PropertyTest, CollectionsAreNotTakenFromDefaults) {
    Load(R"(<site name="s"/>
            <siteDefaults><bindings><binding protocol="http" bindingInformation="*:80:"/></bindings>
              <application path="/"/></siteDefaults>)");
    EXPECT_TRUE(Items(Child(Site(), u"bindings")).empty());
    EXPECT_TRUE(Items(Site()).empty());
}

TEST_F(PropertyTest, NamesOutsideSchemaAndAttributesAreNotFound) {
    Load(R"(<site name="s" custom="c"><bindings><binding protocol="http"/></bindings><logFile directory="d"/>
            </site><siteDefaults inherited="i"/>)");
    const struct {
        Element element;
        std::u16string_view name;
        bool found;
    } cases[] = {
        {Site(), u"custom", true},
        {Site(), u"inherited", true},
        {Site(), u"Name", false},
        {Site(), u"ID", false},
        {Site(), u"physicalPath", false},
        {Site(), u"", false},
        {Site(), u"logFile/directory", false},
        {Binding(), u"name", false},
        {Binding(), u"state", false},
        {Child(Site(), u"logFile"), u"directory", true},
        {Child(Site(), u"logFile"), u"id", false},
        {Child(sitesSection_, u"siteDefaults"), u"inherited", true},
        {Child(sitesSection_, u"siteDefaults"), u"serverAutoStart", false},
        {sitesSection_, u"name", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        win::ComPtr<win::IAppHostProperty> property;
        EXPECT_EQ(GetProperty(c.element, c.name, property), c.found ? win::S_OK : win::HRESULT_INVALID_INDEX);
        EXPECT_EQ(static_cast<bool>(property), c.found);
    }
}

TEST_F(PropertyTest, APropertyIsNamedAsAskedAndOutlivesItsElement) {
    Load(R"(<site name="s" custom="c"/>)");
    win::ComPtr<win::IAppHostProperty> custom;
    win::ComPtr<win::IAppHostProperty> id;
    ASSERT_EQ(GetProperty(Site(), u"custom", custom), win::S_OK);
    ASSERT_EQ(GetProperty(Site(), u"id", id), win::S_OK);
    sitesSection_ = nullptr;
    poolsSection_ = nullptr;
    manager_ = nullptr;
    win::UniqueBstr name;
    ASSERT_EQ(custom->get_Name(name.Put()), win::S_OK);
    EXPECT_EQ(Text(name.Get()), u"custom");
    ASSERT_EQ(id->get_Name(name.Put()), win::S_OK);
    EXPECT_EQ(Text(name.Get()), u"id");
    win::UniqueBstr value;
    ASSERT_EQ(custom->get_StringValue(value.Put()), win::S_OK);
    EXPECT_EQ(Text(value.Get()), u"c");
}

}  // namespace
}  // namespace hosttest
