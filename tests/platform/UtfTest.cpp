// UTF-8 to UTF-16: every ill-formed sequence becomes U+FFFD, and only ASCII bytes become ASCII
// characters (the configuration host relies on it when it tells attribute names apart).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "platform/Utf.h"

namespace {

struct Case {
    const char* name;
    std::string_view utf8;
    std::u16string_view utf16;
};

const Case kCases[] = {
    {"Ascii", "site1", u"site1"},
    {"TwoBytes", "Caf\xC3\xA9", u"Caf\u00E9"},
    {"ThreeBytes", "\xE6\x97\xA5", u"\u65E5"},
    {"FourBytesMakeASurrogatePair", "\xF0\x9F\x98\x80", u"\U0001F600"},
    {"LoneContinuation", "a\x80z", u"a\uFFFDz"},
    {"OverlongTwoBytes", "\xC0\xAF", u"\uFFFD\uFFFD"},
    {"OverlongThreeBytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
    {"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"BeyondU10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"LeadF5", "\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"LeadF8", "\xF8\x88\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"LeadFF", "\xFF\x41", u"\uFFFDA"},
    {"TruncatedAtTheEnd", "ab\xE6\x97", u"ab\uFFFD\uFFFD"},
    {"CutByAnAsciiByte", "\xE6\x41\x97", u"\uFFFDA\uFFFD"},
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class Utf8ToUtf16Test : public ::testing::TestWithParam<Case> {};

TEST_P(Utf8ToUtf16Test, DecodesOrReplaces) {
    EXPECT_EQ(win::Utf8ToUtf16(GetParam().utf8), GetParam().utf16);
}

INSTANTIATE_TEST_SUITE_P(Sequences, Utf8ToUtf16Test, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AsciiTest, WidensAsciiOfAnyLengthAndRefusesAnyOtherByte) {
    const std::string ascii = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (std::size_t length = 0; length <= ascii.size(); ++length) {
        const std::string_view text(ascii.data(), length);
        std::u16string wide(length, u'\0');
        EXPECT_TRUE(win::IsAscii(text)) << length;
        ASSERT_TRUE(win::WidenAscii(text, wide.data())) << length;
        EXPECT_EQ(wide, std::u16string(text.begin(), text.end())) << length;
        if (length == 0) continue;
        // A byte above 0x7F anywhere, in a full word or in the tail, refuses the text.
        std::string other(text);
        other[length - 1] = '\xC3';
        EXPECT_FALSE(win::IsAscii(other)) << length;
        EXPECT_FALSE(win::WidenAscii(other, wide.data())) << length;
    }
}

}  // namespace
