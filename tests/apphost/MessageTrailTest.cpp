// The trail's repeat rule: a message equal to the one just before it is recorded once; one that comes
// back after another is recorded again; equality is exact, letter case and length included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apphost/MessageTrail.h"

namespace {

using browse::AddTrailMessage;
using browse::WideString;

// One sequence: the texts given to AddTrailMessage in order, and the trail expected after them.
struct Sequence {
    const char* name;
    std::vector<WideString> added;
    std::vector<WideString> trail;
};

class MessageTrailRepeats : public ::testing::TestWithParam<Sequence> {
protected:
    // The trail is shared by the whole process, so it is cleared on both sides to keep sequences
    // apart.
    void SetUp() override { browse::ClearMessageTrailForTesting(); }
    void TearDown() override { browse::ClearMessageTrailForTesting(); }
};

TEST_P(MessageTrailRepeats, KeepsWhatDoesNotRepeatAtOnce) {
    for (const WideString& text : GetParam().added) AddTrailMessage(text);
    EXPECT_EQ(browse::MessageTrail(), GetParam().trail);
}

const WideString kA = u"[ERR] IAppHostManager not instantiated!";
const WideString kB = u"[WARN] Tried to apply predicate to inexistent element collection.";

// Runs of equal texts collapse to one entry: {A, A, B, B, A} leaves {A, B, A}. The embedded-NUL
// case is 9 units long, the 8 visible ones plus a NUL, so it differs by length alone.
const Sequence kSequences[] = {
    {"Single", {kA}, {kA}},
    {"RepeatAtOnce", {kA, kA}, {kA}},
    {"ManyRepeats", {kA, kA, kA}, {kA}},
    {"ComesBack", {kA, kB, kA}, {kA, kB, kA}},
    {"RepeatsInBetween", {kA, kA, kB, kB, kA}, {kA, kB, kA}},
    {"LetterCaseDiffers", {u"[OK] Found", u"[ok] found"}, {u"[OK] Found", u"[ok] found"}},
    {"TrailingBlankDiffers", {u"[INFO] x", u"[INFO] x "}, {u"[INFO] x", u"[INFO] x "}},
    {"EmbeddedNulDiffers", {u"[INFO] x", WideString(u"[INFO] x\0", 9)}, {u"[INFO] x", WideString(u"[INFO] x\0", 9)}},
    {"EmptyTexts", {u"", u""}, {u""}},
};

INSTANTIATE_TEST_SUITE_P(Sequences, MessageTrailRepeats, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MessageTrailTest, HoldsItsOwnCopies) {
    browse::ClearMessageTrailForTesting();
    {
        WideString text = u"[INFO] Trying to get 'id' property of 'site' element.";
        AddTrailMessage(text);
        // The caller's string is changed and then destroyed, and the recorded entry must not
        // follow it.
        text.assign(u"changed");
    }
    ASSERT_EQ(browse::MessageTrail().size(), 1u);
    EXPECT_EQ(browse::MessageTrail()[0], u"[INFO] Trying to get 'id' property of 'site' element.");
    // Cleared again because this test has no fixture to do it.
    browse::ClearMessageTrailForTesting();
}

}  // namespace
