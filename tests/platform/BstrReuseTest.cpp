// BSTRs made after others were freed, as the configuration layer makes them millions of times: each
// holds exactly its own text, length and terminator, whatever block it was given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/OleAut32.h"

namespace win {
namespace {

std::u16string TextOfLength(std::size_t length, char16_t fill) {
    std::u16string text(length, fill);
    for (std::size_t i = 0; i < length; i += 7) text[i] = static_cast<char16_t>(u'a' + i % 26);
    return text;
}

void ExpectHolds(BSTR bstr, const std::u16string& text) {
    ASSERT_NE(bstr, nullptr);
    EXPECT_EQ(SysStringLen(bstr), text.size());
    EXPECT_EQ(std::u16string(bstr, SysStringLen(bstr)), text);
    EXPECT_EQ(bstr[text.size()], u'\0');
}

TEST(BstrReuseTest, ReusedBlocksHoldOnlyTheirNewText) {
    for (int round = 0; round < 3; ++round) {
        std::vector<BSTR> made;
        std::vector<std::u16string> texts;
        for (std::size_t length = 0; length < 600; length += 3) {
            texts.push_back(TextOfLength(length, round == 0 ? u'x' : u'y'));
            made.push_back(SysAllocString(texts.back().c_str()));
        }
        for (std::size_t i = 0; i < made.size(); ++i) ExpectHolds(made[i], texts[i]);
        // Freed in an order unlike the one made, so that blocks come back mixed.
        for (std::size_t i = 0; i < made.size(); i += 2) SysFreeString(made[i]);
        for (std::size_t i = 1; i < made.size(); i += 2) SysFreeString(made[i]);
    }
}

// Byte lengths that are not whole characters, and blocks taken back for a shorter string of their size.
TEST(BstrReuseTest, OddByteLengthsAndShorterStringsInAReusedBlock) {
    const char bytes[] = "abcdefghijklmnopqrstuvwxyz";
    for (UINT length = 0; length < 26; ++length) {
        BSTR longer = SysAllocStringByteLen(bytes, 26);
        SysFreeString(longer);
        BSTR made = SysAllocStringByteLen(bytes, length);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(SysStringByteLen(made), length);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(made), length), std::string(bytes, length));
        const auto* terminator = reinterpret_cast<const unsigned char*>(made) + length;
        EXPECT_EQ(terminator[0], 0);
        EXPECT_EQ(terminator[1], 0);
        SysFreeString(made);
    }
}

TEST(BstrReuseTest, ZeroFilledWhenMadeFromNothing) {
    BSTR dirty = SysAllocString(u"dirty dirty dirty");
    SysFreeString(dirty);
    BSTR made = SysAllocStringByteLen(nullptr, 34);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::u16string(made, SysStringLen(made)), std::u16string(17, u'\0'));
    SysFreeString(made);
}

}  // namespace
}  // namespace win
