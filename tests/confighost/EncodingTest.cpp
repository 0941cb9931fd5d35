// Encodings of the file and texts beyond ASCII: every text reaches the caller as the UTF-16 the file
// meant, characters outside the Basic Multilingual Plane as surrogate pairs.
#include <gtest/gtest.h>

#include "HostTestSupport.h"
#include "platform/Utf.h"

namespace hosttest {
namespace {

// "Café 日本 " and U+1F600 (a surrogate pair in UTF-16).
constexpr std::u16string_view SiteName = u"Caf\u00E9 \u65E5\u672C \xD83D\xDE00";
constexpr std::u16string_view ChildName = u"donn\u00E9es\xD834\xDD1E";

std::u16string Document() {
    return u"<?xml version=\"1.0\"?>\n<configuration><system.applicationHost><sites>"
           u"<site name=\"" +
           std::u16string(SiteName) +
           u"\" id=\"1\">"
           u"<" +
           std::u16string(ChildName) +
           u" \u00E9t\u00E9=\"\u00E9\u00E9\"/>"
           u"<application path=\"/\"><virtualDirectory path=\"/\" physicalPath=\"E:\\-\\OA\u4F01\u4E1A\"/>"
           u"</application></site></sites></system.applicationHost></configuration>";
}

std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

class EncodingTest : public HostTest {};

TEST_F(EncodingTest, EveryEncodingGivesTheSameTexts) {
    const std::string utf8 = win::Utf16ToUtf8(Document());
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"UTF-8", utf8},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + utf8},
        {"UTF-16 LE with BOM", Utf16Bytes(Document(), false)},
        {"UTF-16 BE with BOM", Utf16Bytes(Document(), true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempConfig config(c.bytes);
        Manager manager = OpenManager(config.Path());
        const std::vector<Element> sites = Items(Section(manager, SitesSection));
        ASSERT_EQ(sites.size(), 1u);
        EXPECT_EQ(StringForm(sites[0], u"name"), std::u16string(SiteName));
        Element child = Child(sites[0], ChildName);
        ASSERT_TRUE(child);
        EXPECT_EQ(Name(child), ChildName);
        EXPECT_EQ(StringForm(child, u"\u00E9t\u00E9"), u"\u00E9\u00E9");
        const Element directory = Items(Items(sites[0]).at(0)).at(0);
        EXPECT_EQ(StringForm(directory, u"physicalPath"), u"E:\\-\\OA\u4F01\u4E1A");
    }
}

// Without a byte-order mark the file is UTF-8, so UTF-16 without one is not well-formed.
TEST_F(EncodingTest, Utf16WithoutByteOrderMarkIsNotWellFormed) {
    TempConfig config(Utf16Bytes(Document(), false).substr(2));
    Manager manager = OpenManager(config.Path());
    Element element;
    EXPECT_EQ(GetSection(manager, SitesSection, RootPath, element), win::HRESULT_INVALID_DATA);
}

TEST_F(EncodingTest, ReferencesAndIllFormedUtf8) {
    const struct {
        const char* written;
        std::u16string_view expected;
    } cases[] = {
        {"a&amp;b &lt;&gt; &quot;&apos;", u"a&b <> \"'"},
        {"&#x1F600;&#233;", u"\xD83D\xDE00\u00E9"},
        {"x\xFFy", u"x\uFFFDy"},
        {"\xE6\x97", u"\uFFFD\uFFFD"},
        {"tab\tand\nnewline", u"tab and newline"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        TempConfig config(ConfigXml(std::string("<site name=\"") + c.written + "\"/>"));
        Manager manager = OpenManager(config.Path());
        const std::vector<Element> sites = Items(Section(manager, SitesSection));
        ASSERT_EQ(sites.size(), 1u);
        EXPECT_EQ(StringForm(sites[0], u"name"), std::u16string(c.expected));
    }
}

}  // namespace
}  // namespace hosttest
