// GetCommandLineW on POSIX: the process's arguments joined and quoted so that CommandLineToArgvW would
// split them back into the same arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CommandLineText.h"
#include "platform/Kernel32.h"
#include "platform/posix/CommandLine.h"

namespace win {
namespace {

struct QuoteCase {
    std::u16string argument;
    std::u16string quoted;
};

TEST(CommandLineQuotingTest, QuotesOnlyWhatWouldOtherwiseSplitOrVanish) {
    const QuoteCase cases[] = {
        {u"/AppPools", u"/AppPools"},
        {u"C:\\dir\\file", u"C:\\dir\\file"},  // backslashes alone are literal
        {u"", u"\"\""},                        // an empty argument must not vanish
        {u"a b", u"\"a b\""},
        {u"a\tb", u"\"a\tb\""},
        {u"say \"hi\"", u"\"say \\\"hi\\\"\""},
        {u"a\"b", u"\"a\\\"b\""},
        {u"C:\\My Dir\\", u"\"C:\\My Dir\\\\\""},  // a trailing backslash would escape the quote
        {u"a\\\"b c", u"\"a\\\\\\\"b c\""},        // backslashes before a quote are doubled, plus one
        {u"a\\\\b c", u"\"a\\\\b c\""},            // backslashes elsewhere stay as they are
        {u"x /AppPools y", u"\"x /AppPools y\""},
    };
    for (const QuoteCase& c : cases) EXPECT_EQ(QuoteArgument(c.argument), c.quoted);
}

TEST(CommandLineQuotingTest, ProgramNameIsQuotedOnlyForBlanksAndNeverEscaped) {
    EXPECT_EQ(QuoteProgramName(u"/opt/agent/BrowseAgent"), u"/opt/agent/BrowseAgent");
    EXPECT_EQ(QuoteProgramName(u"/opt/my agent/BrowseAgent"), u"\"/opt/my agent/BrowseAgent\"");
    EXPECT_EQ(QuoteProgramName(u"C:\\dir\\"), u"C:\\dir\\");
    EXPECT_EQ(JoinCommandLine({u"/a b/agent", u"/AppPools", u"", u"x y"}), u"\"/a b/agent\" /AppPools \"\" \"x y\"");
}

TEST(CommandLineTest, OwnCommandLineNamesThisProgramAndStaysPut) {
    posix::OverrideCommandLine(std::nullopt);
    const LPWSTR first = GetCommandLineW();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(std::u16string(first).find(u"test_platform"), std::u16string::npos);
    EXPECT_EQ(GetCommandLineW(), first);  // built once, kept for the process
}

TEST(CommandLineTest, SeamReplacesTheCommandLineUntilReset) {
    const std::u16string own = GetCommandLineW();
    posix::OverrideCommandLine(u"BrowseAgent.exe /AppPools");
    EXPECT_EQ(std::u16string(GetCommandLineW()), u"BrowseAgent.exe /AppPools");
    posix::OverrideCommandLine(std::nullopt);
    EXPECT_EQ(std::u16string(GetCommandLineW()), own);
}

}  // namespace
}  // namespace win
