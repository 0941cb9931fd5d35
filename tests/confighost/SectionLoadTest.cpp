// Each section is read from the file when it is first asked for, and only it is built. What is left out
// must not change an answer: both sections of one manager answer as before (and a file that would be
// refused when both sections are built is refused whichever section is asked for: MalformedFileTest).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostTestSupport.h"

namespace hosttest {
namespace {

class SectionLoadTest : public HostTest {};

std::string ManyAttributes() {
    std::string element = "<add name=\"P\"";
    for (int i = 0; i < 40; ++i) element += " a" + std::to_string(i) + "=\"v\"";
    return element + "/>";
}

// Only the first element of a section counts, built or left out; a later one is read past (well-formed,
// as the whole file must be), whichever section is asked for.
TEST_F(SectionLoadTest, ALaterCopyOfASectionIsLeftOut) {
    const std::string file =
        "<configuration><system.applicationHost><sites><site name=\"A\" id=\"1\"/></sites>"
        "<applicationPools><add name=\"P\"/></applicationPools><sites><site name=\"Z\" id=\"2\"/></sites>"
        "<applicationPools><add name=\"Q\"/></applicationPools></system.applicationHost></configuration>";
    TempConfig config(file);
    for (std::u16string_view section : {SitesSection, PoolsSection}) {
        Manager manager = OpenManager(config.Path());
        EXPECT_EQ(ItemNames(Section(manager, section)),
                  std::vector<std::u16string>{section == SitesSection ? u"A" : u"P"});
    }
}

// Many attributes without a repeat are fine, checked by a set rather than by pairs.
TEST_F(SectionLoadTest, ManyDistinctAttributesInTheSectionLeftOut) {
    TempConfig config(ConfigXml(R"(<site name="A" id="1"/>)", ManyAttributes()));
    Manager manager = OpenManager(config.Path());
    EXPECT_EQ(ItemNames(Section(manager, SitesSection)), std::vector<std::u16string>{u"A"});
}

// Names that share their first bytes or their last are still different names.
TEST_F(SectionLoadTest, NonAsciiNamesThatDifferAreNoRepeat) {
    TempConfig config(ConfigXml("<site name=\"A\" id=\"1\" é=\"1\" è=\"2\" aé=\"3\" bé=\"4\"/>", R"(<add name="P"/>)"));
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
