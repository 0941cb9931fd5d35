// BSTR: the byte count before the text, the NUL after it, embedded NULs, odd byte lengths, and the
// allocation failure every allocation can meet.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/Holders.h"
#include "platform/OleAut32.h"
#include "platform/posix/Faults.h"
#include "seams/FaultSite.h"

namespace {

using win::BSTR;
using win::UniqueBstr;

class OleBstrTest : public ::testing::Test {
protected:
    void SetUp() override { seams::ResetFaults(); }
    void TearDown() override { seams::ResetFaults(); }
};

std::uint32_t PrefixOf(BSTR text) {
    std::uint32_t count = 0;
    std::memcpy(&count, reinterpret_cast<const char*>(text) - sizeof count, sizeof count);
    return count;
}

TEST_F(OleBstrTest, LayoutIsByteCountTextAndTerminatingNul) {
    const UniqueBstr text(win::SysAllocString(u"abc"));
    ASSERT_TRUE(text);
    EXPECT_EQ(PrefixOf(text.Get()), 6u);
    EXPECT_EQ(win::SysStringLen(text.Get()), 3u);
    EXPECT_EQ(win::SysStringByteLen(text.Get()), 6u);
    EXPECT_EQ(std::u16string(text.Get()), u"abc");
    EXPECT_EQ(text.Get()[3], u'\0');
}

TEST_F(OleBstrTest, EmptyTextIsAStringNotNull) {
    const UniqueBstr text(win::SysAllocString(u""));
    ASSERT_TRUE(text);
    EXPECT_EQ(win::SysStringLen(text.Get()), 0u);
    EXPECT_EQ(text.Get()[0], u'\0');
}

TEST_F(OleBstrTest, NullSourceAndNullStringHaveNoText) {
    EXPECT_EQ(win::SysAllocString(nullptr), nullptr);
    EXPECT_EQ(win::SysStringLen(nullptr), 0u);
    EXPECT_EQ(win::SysStringByteLen(nullptr), 0u);
    win::SysFreeString(nullptr);  // must be harmless
}

TEST_F(OleBstrTest, EmbeddedNulsCountInTheLength) {
    const char16_t withNuls[] = u"a\0b\0c";
    const UniqueBstr text(win::SysAllocStringByteLen(reinterpret_cast<const char*>(withNuls), 5 * sizeof(char16_t)));
    ASSERT_TRUE(text);
    EXPECT_EQ(win::SysStringLen(text.Get()), 5u);
    EXPECT_EQ(std::u16string(text.Get(), 5), std::u16string(withNuls, 5));
    EXPECT_EQ(text.Get()[5], u'\0');
    // SysAllocString stops at the first NUL, as it has only a pointer to go by.
    const UniqueBstr cut(win::SysAllocString(withNuls));
    EXPECT_EQ(win::SysStringLen(cut.Get()), 1u);
}

TEST_F(OleBstrTest, OddByteLengthIsKeptAndFollowedByATwoByteNul) {
    const UniqueBstr text(win::SysAllocStringByteLen("abcde", 5));
    ASSERT_TRUE(text);
    EXPECT_EQ(win::SysStringByteLen(text.Get()), 5u);
    EXPECT_EQ(win::SysStringLen(text.Get()), 2u);  // whole characters only
    const auto* bytes = reinterpret_cast<const char*>(text.Get());
    EXPECT_EQ(std::string(bytes, 5), "abcde");
    EXPECT_EQ(bytes[5], '\0');
    EXPECT_EQ(bytes[6], '\0');
}

TEST_F(OleBstrTest, ByteLengthWithoutSourceIsZeroFilled) {
    const UniqueBstr text(win::SysAllocStringByteLen(nullptr, 8));
    ASSERT_TRUE(text);
    EXPECT_EQ(win::SysStringLen(text.Get()), 4u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(text.Get()[i], u'\0') << i;
}

TEST_F(OleBstrTest, ZeroByteLengthIsAnEmptyString) {
    const UniqueBstr text(win::SysAllocStringByteLen("ignored", 0));
    ASSERT_TRUE(text);
    EXPECT_EQ(win::SysStringByteLen(text.Get()), 0u);
    EXPECT_EQ(text.Get()[0], u'\0');
}

TEST_F(OleBstrTest, CopyingAStringByItsByteLengthGivesTheSameBytes) {
    const char16_t source[] = u"x\0y\u00e9\u4e2d";
    const UniqueBstr original(win::SysAllocStringByteLen(reinterpret_cast<const char*>(source), 5 * sizeof(char16_t)));
    const UniqueBstr copy(win::SysAllocStringByteLen(reinterpret_cast<const char*>(original.Get()),
                                                     win::SysStringByteLen(original.Get())));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.Get(), original.Get());
    EXPECT_EQ(std::u16string(copy.Get(), 5), std::u16string(source, 5));
}

TEST_F(OleBstrTest, ArmedAllocationFailsEitherForm) {
    seams::ArmFault(win::posix::faults::BstrAlloc, 1);
    EXPECT_EQ(win::SysAllocString(u"abc"), nullptr);
    seams::ArmFault(win::posix::faults::BstrAlloc, 1);
    EXPECT_EQ(win::SysAllocStringByteLen("ab", 2), nullptr);
    // Only the armed call fails.
    const UniqueBstr next(win::SysAllocString(u"abc"));
    EXPECT_TRUE(next);
}

TEST_F(OleBstrTest, SecondAllocationCanBeTheOneThatFails) {
    seams::ArmFault(win::posix::faults::BstrAlloc, 2);
    const UniqueBstr first(win::SysAllocString(u"a"));
    const UniqueBstr second(win::SysAllocString(u"b"));
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(seams::CallCount(win::posix::faults::BstrAlloc), 2u);
}

TEST_F(OleBstrTest, NullSourceAsksForNoMemory) {
    seams::ArmFault(win::posix::faults::BstrAlloc, 0);
    EXPECT_EQ(win::SysAllocString(nullptr), nullptr);
    EXPECT_EQ(seams::CallCount(win::posix::faults::BstrAlloc), 0u);
}

}  // namespace
