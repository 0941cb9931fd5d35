// Each section is read from the file when it is first asked for, and only it is built. What is left out
// must not change an answer: a file that would be refused when both sections are built is refused
// whichever section is asked for, and both sections of one manager answer as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostTestSupport.h"

namespace hosttest {
namespace {

class SectionLoadTest : public HostTest {};

struct MalformedCase {
    const char* name;
    std::string sites;
    std::string pools;
};

void PrintTo(const MalformedCase& c, std::ostream* out) {
    *out << c.name;
}

class MalformedSectionTest : public HostTest, public ::testing::WithParamInterface<MalformedCase> {};

// A fault in either section fails the lookup of both sections.
TEST_P(MalformedSectionTest, IsInvalidDataForEitherSection) {
    TempConfig config(ConfigXml(GetParam().sites, GetParam().pools));
    for (std::u16string_view section : {SitesSection, PoolsSection}) {
        SCOPED_TRACE(Narrow(section));
        Manager manager = OpenManager(config.Path());
        Element element;
        EXPECT_EQ(GetSection(manager, section, RootPath, element), win::HRESULT_INVALID_DATA);
        EXPECT_FALSE(element);
    }
}

std::string ManyAttributes(bool repeatOne) {
    std::string element = "<add name=\"P\"";
    for (int i = 0; i < 40; ++i) element += " a" + std::to_string(i) + "=\"v\"";
    if (repeatOne) element += " a7=\"w\"";
    return element + "/>";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MalformedSectionTest,
    ::testing::Values(
        MalformedCase{"RepeatedAttributeDeepInSites",
                      R"(<site name="A" id="1"><application path="/"><virtualDirectory path="/" path="/x"/>)"
                      R"(</application></site>)",
                      R"(<add name="P"/>)"},
        MalformedCase{"RepeatedAttributeAmongManyInPools", R"(<site name="A" id="1"/>)", ManyAttributes(true)},
        MalformedCase{"ControlCharacterInPools", R"(<site name="A" id="1"/>)", R"(<add name="P&#x2;"/>)"},
        MalformedCase{"ControlCharacterInSites", R"(<site name="A&#1;" id="1"/>)", R"(<add name="P"/>)"},
        MalformedCase{"RepeatedNonAsciiAttribute", R"(<site name="A" id="1" é="1" é="2"/>)", ""},
        // Different bytes, one text: each ill-formed byte reads as U+FFFD.
        MalformedCase{"IllFormedNamesThatReadAlike", "<site name=\"A\" id=\"1\" a\xFF=\"1\" a\xFE=\"2\"/>", ""}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.name); });

// The section element itself is checked as well as what it holds.
TEST_F(SectionLoadTest, RepeatOnTheSectionElementIsFound) {
    const std::string file =
        "<configuration><system.applicationHost><sites x=\"1\" x=\"2\"/><applicationPools><add name=\"P\"/>"
        "</applicationPools></system.applicationHost></configuration>";
    TempConfig config(file);
    Manager manager = OpenManager(config.Path());
    Element element;
    EXPECT_EQ(GetSection(manager, PoolsSection, RootPath, element), win::HRESULT_INVALID_DATA);
}

// Only the first element of a section counts, built or left out; a later one is not looked at, whichever
// section is asked for.
TEST_F(SectionLoadTest, ALaterCopyOfASectionIsNotChecked) {
    const std::string file =
        "<configuration><system.applicationHost><sites><site name=\"A\" id=\"1\"/></sites>"
        "<applicationPools><add name=\"P\"/></applicationPools><sites><site x=\"1\" x=\"2\"/></sites>"
        "</system.applicationHost></configuration>";
    TempConfig config(file);
    for (std::u16string_view section : {SitesSection, PoolsSection}) {
        Manager manager = OpenManager(config.Path());
        Element element;
        EXPECT_EQ(GetSection(manager, section, RootPath, element), win::S_OK) << Narrow(section);
    }
}

// Many attributes without a repeat are fine, checked by a set rather than by pairs.
TEST_F(SectionLoadTest, ManyDistinctAttributesInTheSectionLeftOut) {
    TempConfig config(ConfigXml(R"(<site name="A" id="1"/>)", ManyAttributes(false)));
    Manager manager = OpenManager(config.Path());
    EXPECT_EQ(ItemNames(Section(manager, SitesSection)), std::vector<std::u16string>{u"A"});
}

// Names that share their first bytes, or their ill-formed bytes, are still different names.
TEST_F(SectionLoadTest, NonAsciiNamesThatDifferAreNoRepeat) {
    TempConfig config(
        ConfigXml("<site name=\"A\" id=\"1\" é=\"1\" è=\"2\" a\xFF=\"3\" b\xFF=\"4\"/>", R"(<add name="P"/>)"));
    for (std::u16string_view section : {SitesSection, PoolsSection}) {
        Manager manager = OpenManager(config.Path());
        Element element;
        EXPECT_EQ(GetSection(manager, section, RootPath, element), win::S_OK) << Narrow(section);
    }
}

TEST_F(SectionLoadTest, BothSectionsOfOneManagerAnswerInEitherOrder) {
    TempConfig config(ConfigXml(R"(<site name="A" id="1"/><site name="B" id="2"/>)", R"(<add name="P"/>)"));
    for (bool sitesFirst : {true, false}) {
        Manager manager = OpenManager(config.Path());
        const Element first = Section(manager, sitesFirst ? SitesSection : PoolsSection);
        const Element second = Section(manager, sitesFirst ? PoolsSection : SitesSection);
        const Element& sites = sitesFirst ? first : second;
        const Element& pools = sitesFirst ? second : first;
        EXPECT_EQ(ItemNames(sites), (std::vector<std::u16string>{u"A", u"B"}));
        EXPECT_EQ(ItemNames(pools), std::vector<std::u16string>{u"P"});
        EXPECT_EQ(Name(sites), SitesSection);
        EXPECT_EQ(Name(pools), PoolsSection);
    }
}

// A section is read once: asking for it again answers from what was read, even after the file changed.
TEST_F(SectionLoadTest, ASectionIsReadOnce) {
    TempConfig config(ConfigXml(R"(<site name="A" id="1"/>)", R"(<add name="P"/>)"));
    Manager manager = OpenManager(config.Path());
    EXPECT_EQ(ItemNames(Section(manager, SitesSection)), std::vector<std::u16string>{u"A"});
    config.Rewrite(ConfigXml(R"(<site name="Z" id="1"/>)", R"(<add name="P"/>)"));
    EXPECT_EQ(ItemNames(Section(manager, SitesSection)), std::vector<std::u16string>{u"A"});
}

}  // namespace
}  // namespace hosttest
