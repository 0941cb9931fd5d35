// Encodings of the file and texts beyond ASCII: every text reaches the caller as the UTF-16 the file
// meant, characters outside the Basic Multilingual Plane as surrogate pairs. Files in an encoding the
// host does not read, or not well-formed in theirs, are in MalformedFileTest.
#include <gtest/gtest.h>

#include "HostTestSupport.h"
#include "platform/Utf.h"

namespace hosttest {
namespace {

// "Café 日本 " and U+1F600 (a surrogate pair in UTF-16).
constexpr std::u16string_view SiteName = u"Caf\u00E9 \u65E5\u672C \xD83D\xDE00";
// Names take characters of the Basic Multilingual Plane only: expat reads names by the rules of XML 1.0
// before its fifth edition.
constexpr std::u16string_view ChildName = u"donn\u00E9es\u65E5";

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

class EncodingTest : public HostTest {};

TEST_F(EncodingTest, EveryEncodingGivesTheSameTexts) {
    const std::string utf8 = win::Utf16ToUtf8(Document());
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"UTF-8", utf8},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + utf8},
        {"UTF-16 LE with BOM", Utf16File(Document(), false)},
        {"UTF-16 BE with BOM", Utf16File(Document(), true)},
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

// Without a byte-order mark the declaration names the encoding: ISO-8859-1 and US-ASCII are read as
// such, every byte a character.
TEST_F(EncodingTest, SingleByteEncodingsByTheirDeclaration) {
    const struct {
        const char* what;
        std::string declaration;
        std::string name;
        std::u16string_view expected;
    } cases[] = {
        {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "Caf\xE9 \xA0\xFF\x80",
         u"Caf\u00E9 \u00A0\u00FF\u0080"},
        {"iso-8859-1 in lower case", "<?xml version='1.0' encoding='iso-8859-1'?>", "\xC0 la", u"\u00C0 la"},
        {"US-ASCII", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>", "plain", u"plain"},
        {"UTF-8 by name", "<?xml version=\"1.0\" encoding=\"utf-8\"?>", "Caf\xC3\xA9", u"Caf\u00E9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = ConfigXml("<site name=\"" + c.name + "\"/>");
        file.replace(0, file.find('\n'), c.declaration);
        TempConfig config(file);
        Manager manager = OpenManager(config.Path());
        const std::vector<Element> sites = Items(Section(manager, SitesSection));
        ASSERT_EQ(sites.size(), 1u);
        EXPECT_EQ(StringForm(sites[0], u"name"), std::u16string(c.expected));
    }
}

// A byte-order mark decides the encoding. After a UTF-16 mark the declaration may name another encoding
// (an editor that saves a file as UTF-16 keeps its declaration of UTF-8), but not the other byte order;
// after a UTF-8 mark only UTF-8 (those that contradict it are in MalformedFileTest).
TEST_F(EncodingTest, ByteOrderMarkOverridesTheDeclaration) {
    const auto document = [](std::u16string_view encoding) {
        return u"<?xml version=\"1.0\" encoding=\"" + std::u16string(encoding) +
               u"\"?><configuration><system.applicationHost><sites>"
               u"<site name=\"Caf\u00E9\"/></sites></system.applicationHost></configuration>";
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"UTF-8 with BOM, declared utf-8", "\xEF\xBB\xBF" + win::Utf16ToUtf8(document(u"utf-8"))},
        {"UTF-16 LE with BOM, declared ISO-8859-1", Utf16File(document(u"ISO-8859-1"), false)},
        {"UTF-16 BE with BOM, declared ISO-8859-1", Utf16File(document(u"ISO-8859-1"), true)},
        {"UTF-16 LE with BOM, declared UTF-8", Utf16File(document(u"UTF-8"), false)},
        {"UTF-16 BE with BOM, declared UTF-8", Utf16File(document(u"UTF-8"), true)},
        {"UTF-16 LE with BOM, declared UTF-16", Utf16File(document(u"UTF-16"), false)},
        {"UTF-16 LE with BOM, declared UTF-16LE", Utf16File(document(u"UTF-16LE"), false)},
        {"UTF-16 BE with BOM, declared UTF-16BE", Utf16File(document(u"UTF-16BE"), true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempConfig config(c.bytes);
        Manager manager = OpenManager(config.Path());
        EXPECT_EQ(ItemNames(Section(manager, SitesSection)), std::vector<std::u16string>{u"Caf\u00E9"});
    }
}

TEST_F(EncodingTest, References) {
    const struct {
        const char* written;
        std::u16string_view expected;
    } cases[] = {
        {"a&amp;b &lt;&gt; &quot;&apos;", u"a&b <> \"'"},
        {"&#x1F600;&#233;&#x10FFFF;", u"\xD83D\xDE00\u00E9\xDBFF\xDFFF"},
        {"&#9;&#10;&#13;", u"\t\n\r"},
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
