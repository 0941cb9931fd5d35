// The Windows build decodes the file itself before XmlLite reads it, and must read and refuse exactly what
// this build's reader (expat) reads and refuses for the file's encoding and characters. Each file below is
// otherwise well-formed; the decoder's answer is checked against this build's host on the same bytes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "HostTestSupport.h"
#include "confighost/DocumentDecoder.h"
#include "platform/Utf.h"

namespace hosttest {
namespace {

struct EncodedFile {
    const char* name;
    std::string bytes;
    std::optional<std::string> text;  // what the decoder gives, none when the file is refused
};

void PrintTo(const EncodedFile& file, std::ostream* out) {
    *out << file.name;
}

// The configuration of one site named `name`, after `declaration`.
std::string Config(const std::string& declaration, const std::string& name) {
    std::string file = ConfigXml("<site name=\"" + name + "\" id=\"1\"/>");
    return declaration + file.substr(file.find('\n'));
}

std::string Declared(const std::string& encoding) {
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>";
}

const std::string Plain = "<?xml version=\"1.0\"?>";

std::string Utf16(const std::string& utf8, bool bigEndian) {
    return Utf16File(win::Utf8ToUtf16(utf8), bigEndian);
}

// The configuration of one site named `name`, as UTF-16 with its mark.
std::string Utf16Named(std::u16string_view name, bool bigEndian) {
    std::u16string text = win::Utf8ToUtf16(Config(Plain, "@"));
    text.replace(text.find(u'@'), 1, name);
    return Utf16File(text, bigEndian);
}

class DocumentDecoderTest : public HostTest, public ::testing::WithParamInterface<EncodedFile> {
protected:
    // The names of the sites this build's host lists from `bytes`; none when it refuses the file.
    std::optional<std::vector<std::u16string>> HostListing(const std::string& bytes) {
        TempConfig config(bytes);
        Manager manager = OpenManager(config.Path());
        Element sites;
        if (GetSection(manager, SitesSection, RootPath, sites) != win::S_OK) return std::nullopt;
        return ItemNames(sites);
    }
};

TEST_P(DocumentDecoderTest, DecodesAndRefusesAsThisBuildsReader) {
    const EncodedFile& file = GetParam();
    const confighost::FileBytes bytes(file.bytes.begin(), file.bytes.end());
    std::string text;
    confighost::ConfigFault fault;
    const win::HRESULT decoded = confighost::DecodeDocument(bytes, text, fault);
    const std::optional<std::vector<std::u16string>> listed = HostListing(file.bytes);
    if (!file.text) {
        EXPECT_EQ(decoded, win::HRESULT_INVALID_DATA);
        EXPECT_FALSE(listed) << "this build's host reads the file";
        return;
    }
    ASSERT_EQ(decoded, win::S_OK);
    EXPECT_EQ(text, *file.text);
    ASSERT_TRUE(listed) << "this build's host refuses the file";
    EXPECT_EQ(HostListing(text), listed);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DocumentDecoderTest,
    ::testing::Values(
        EncodedFile{"Utf8", Config(Plain, "Caf\xC3\xA9 \xF0\x9F\x98\x80"),
                    Config(Plain, "Caf\xC3\xA9 \xF0\x9F\x98\x80")},
        EncodedFile{"Utf8Declared", Config(Declared("utf-8"), "Caf\xC3\xA9"), Config(Declared("UTF-8"), "Caf\xC3\xA9")},
        EncodedFile{"Utf8WithMark", "\xEF\xBB\xBF" + Config(Plain, "Caf\xC3\xA9"), Config(Plain, "Caf\xC3\xA9")},
        EncodedFile{"NoDeclaration", Config("", "a"), Config("", "a")},
        EncodedFile{"Latin1", Config(Declared("ISO-8859-1"), "Caf\xE9 \x80\xFF"),
                    Config(Declared("UTF-8"), "Caf\xC3\xA9 \xC2\x80\xC3\xBF")},
        EncodedFile{"Latin1SingleQuotedWithSpaces", Config("<?xml version='1.0' encoding = 'iso-8859-1' ?>", "\xE9"),
                    Config("<?xml version='1.0' encoding = 'UTF-8' ?>", "\xC3\xA9")},
        EncodedFile{"UsAscii", Config(Declared("US-ASCII"), "plain\x7F"), Config(Declared("UTF-8"), "plain\x7F")},
        EncodedFile{"Utf16LittleEndianDeclaredUtf8",
                    Utf16(Config(Declared("UTF-8"), "Caf\xC3\xA9 \xF0\x9F\x98\x80"), false),
                    Config(Declared("UTF-8"), "Caf\xC3\xA9 \xF0\x9F\x98\x80")},
        EncodedFile{"Utf16BigEndianDeclaredLatin1", Utf16(Config(Declared("ISO-8859-1"), "Caf\xC3\xA9"), true),
                    Config(Declared("UTF-8"), "Caf\xC3\xA9")},
        EncodedFile{"Utf8MarkDeclaredLatin1", "\xEF\xBB\xBF" + Config(Declared("ISO-8859-1"), "Caf\xC3\xA9"),
                    std::nullopt},
        EncodedFile{"Utf8MarkDeclaredUtf16", "\xEF\xBB\xBF" + Config(Declared("UTF-16"), "a"), std::nullopt},
        EncodedFile{"Utf16LittleEndianMarkDeclaredBigEndian", Utf16(Config(Declared("UTF-16BE"), "a"), false),
                    std::nullopt},
        EncodedFile{"Utf16BigEndianMarkDeclaredUtf16", Utf16(Config(Declared("UTF-16"), "a"), true),
                    Config(Declared("UTF-8"), "a")},
        EncodedFile{"Version11", Config("<?xml version=\"1.1\"?>", "a"), Config("<?xml version=\"1.1\"?>", "a")},
        EncodedFile{"Version20", Config("<?xml version=\"2.0\"?>", "a"), std::nullopt},
        EncodedFile{"VersionEmpty", Config("<?xml version=''?>", "a"), std::nullopt},
        EncodedFile{"Utf16Version1", Utf16(Config("<?xml version=\"1\"?>", "a"), false), std::nullopt},
        EncodedFile{"DeclaredWindows1252", Config(Declared("windows-1252"), "a"), std::nullopt},
        EncodedFile{"DeclaredUtf8WithoutHyphen", Config(Declared("UTF8"), "a"), std::nullopt},
        EncodedFile{"DeclaredUtf16WithoutMark", Config(Declared("UTF-16"), "a"), std::nullopt},
        EncodedFile{"DeclaredUtf16LittleEndianWithoutMark", Config(Declared("UTF-16LE"), "a"), std::nullopt},
        EncodedFile{"Utf16LittleEndianWithoutMark", Utf16(Config(Plain, "a"), false).substr(2), std::nullopt},
        EncodedFile{"Utf16BigEndianWithoutMark", Utf16(Config(Plain, "a"), true).substr(2), std::nullopt},
        EncodedFile{"Utf8ByteFF", Config(Plain, "a\xFF"), std::nullopt},
        EncodedFile{"Utf8Overlong", Config(Plain, "\xC0\xAF"), std::nullopt},
        EncodedFile{"Utf8OverlongThreeBytes", Config(Plain, "\xE0\x80\xAF"), std::nullopt},
        EncodedFile{"Utf8EncodedSurrogate", Config(Plain, "\xED\xA0\x80"), std::nullopt},
        EncodedFile{"Utf8BeyondU10FFFF", Config(Plain, "\xF4\x90\x80\x80"), std::nullopt},
        EncodedFile{"Utf8CutSequence", Config(Plain, "\xE6\x97"), std::nullopt},
        EncodedFile{"Utf8UFFFE", Config(Plain, "\xEF\xBF\xBE"), std::nullopt},
        EncodedFile{"ControlCharacter", Config(Plain, "a\x01"), std::nullopt},
        EncodedFile{"NulByte", Config(Plain, std::string("a\0b", 3)), std::nullopt},
        EncodedFile{"SecondMark", "\xEF\xBB\xBF\xEF\xBB\xBF" + Config(Plain, "a"), std::nullopt},
        EncodedFile{"UsAsciiAbove7F", Config(Declared("US-ASCII"), "\xE9"), std::nullopt},
        EncodedFile{"Latin1ControlByte", Config(Declared("ISO-8859-1"), "\x02"), std::nullopt},
        EncodedFile{"Utf16LoneHighSurrogate", Utf16Named(u"a\xD800", false), std::nullopt},
        EncodedFile{"Utf16LoneLowSurrogate", Utf16Named(u"\xDC00", true), std::nullopt},
        EncodedFile{"Utf16SwappedSurrogates", Utf16Named(u"\xDE00\xD83D", false), std::nullopt},
        EncodedFile{"Utf16OddByteAtTheEnd", Utf16(Config(Plain, "a"), false) + "\n", std::nullopt},
        EncodedFile{"Utf16UFFFF", Utf16(Config(Plain, "\xEF\xBF\xBF"), false), std::nullopt}),
    [](const ::testing::TestParamInfo<EncodedFile>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hosttest
