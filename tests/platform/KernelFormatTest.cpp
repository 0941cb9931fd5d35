// wsprintfW with the formats the agent and its error texts use.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "platform/Kernel32.h"

namespace win {
namespace {

struct FormatCase {
    const char* name;
    std::function<int(LPWSTR)> format;
    std::u16string expected;
};

void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.name;
}

const FormatCase FormatCases[] = {
    {"PipePath", [](LPWSTR b) { return wsprintfW(b, u"\\\\.\\pipe\\%s", u"__BrowseIIsPipe__"); },
     u"\\\\.\\pipe\\__BrowseIIsPipe__"},
    {"ComErrorHeaderSmall", [](LPWSTR b) { return wsprintfW(b, u" COM Error [0x%08x]: ", 0x0000000A); },
     u" COM Error [0x0000000a]: "},
    {"ComErrorHeaderNegative", [](LPWSTR b) { return wsprintfW(b, u" COM Error [0x%08x]: ", 0x8004FFFFu); },
     u" COM Error [0x8004ffff]: "},
    {"UnknownErrorUpperHex", [](LPWSTR b) { return wsprintfW(b, u"Unknown error 0x%0lX", 0x80040200u); },
     u"Unknown error 0x80040200"},
    {"UnknownErrorNoLeadingZeros", [](LPWSTR b) { return wsprintfW(b, u"Unknown error 0x%0lX", 0x1Fu); },
     u"Unknown error 0x1F"},
    {"IDispatchNumber", [](LPWSTR b) { return wsprintfW(b, u"IDispatch error #%d", 65023); },
     u"IDispatch error #65023"},
    {"SignedBounds", [](LPWSTR b) { return wsprintfW(b, u"%d %i %d", INT_MIN, INT_MAX, -1); },
     u"-2147483648 2147483647 -1"},
    {"Unsigned", [](LPWSTR b) { return wsprintfW(b, u"%u", 0xFFFFFFFFu); }, u"4294967295"},
    {"Widths", [](LPWSTR b) { return wsprintfW(b, u"[%5d][%-5d][%05d][%05d]", 42, 42, 42, -42); },
     u"[   42][42   ][00042][-0042]"},
    {"HexCasesAndPrefix", [](LPWSTR b) { return wsprintfW(b, u"%x %X %#x %lx", 0xABCu, 0xABCu, 0xABCu, 0xABCu); },
     u"abc ABC 0xabc abc"},
    {"Precision", [](LPWSTR b) { return wsprintfW(b, u"%.3d|%.2s", 7, u"abcdef"); }, u"007|ab"},
    {"Wide64", [](LPWSTR b) { return wsprintfW(b, u"%I64d", static_cast<long long>(-5000000000LL)); }, u"-5000000000"},
    {"Characters", [](LPWSTR b) { return wsprintfW(b, u"%c%C%%", u'\u00E9', 'x'); }, u"\u00E9x%"},
    {"NarrowAndNullStrings",
     [](LPWSTR b) { return wsprintfW(b, u"%S|%hs|%s", "ab", "cd", static_cast<const char16_t*>(nullptr)); },
     u"ab|cd|(null)"},
    {"StringWidth", [](LPWSTR b) { return wsprintfW(b, u"[%4s][%-4s]", u"ab", u"ab"); }, u"[  ab][ab  ]"},
    {"UnknownConversionStandsForItself", [](LPWSTR b) { return wsprintfW(b, u"%q%"); }, u"q"},
};

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, FormatsAndCountsWithoutTheNull) {
    char16_t buffer[1024];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    const int count = GetParam().format(buffer);
    EXPECT_EQ(std::u16string(buffer), GetParam().expected);
    EXPECT_EQ(count, static_cast<int>(GetParam().expected.size()));
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatTest, ::testing::ValuesIn(FormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormatLimitTest, OutputStopsAt1024CharactersWithTheNull) {
    const std::u16string longText(3000, u'x');
    char16_t buffer[1100];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(wsprintfW(buffer, u"%s%s", longText.c_str(), u"tail"), 1023);
    EXPECT_EQ(buffer[1023], u'\0');
    EXPECT_EQ(buffer[1024], u'#');
    EXPECT_EQ(std::u16string(buffer), longText.substr(0, 1023));
}

}  // namespace
}  // namespace win
