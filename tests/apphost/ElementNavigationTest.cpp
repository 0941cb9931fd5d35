/*
 * Tests the navigation helpers. SplitText cuts a path. GetChildElement walks from a site element
 * through '/'-separated segments with GetElementByName, and GetElementName reads an element's
 * configuration name. Table cases give a path and expect the child reached, the trail entries and
 * the number of lookups. The trail can hold a host refusal, built by NotFound, and a CannotAccess
 * note when an inner segment was not reached. Seams on GetElementByName, get_Name and BSTR
 * allocation show what each failure leaves: a null child with messages, an empty name, or a raised
 * E_OUTOFMEMORY.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "ConfigHostFixture.h"
#include "apphost/ElementNavigation.h"
#include "apphost/MessageTrail.h"
#include "confighost/HostFaults.h"
#include "platform/posix/Faults.h"
#include "seams/FaultSite.h"

namespace apphosttest {
namespace {

using apphosttest::PrintTo;
using browse::GetChildElement;
using browse::GetElementName;
using browse::MessageTrail;
using browse::SplitText;
using seams::ArmFault;
using seams::CallCount;
using seams::FaultMode;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Recorded after a refusal when the refused segment was not the last one.
constexpr char16_t CannotAccess[] = u"[ERR] Cannot access Element.";
constexpr char16_t NullInput[] = u"[ERR] Received NULL element as input parameter, aborting..";

// ---------------------------------------------------------------------------------------------------
// SplitText

struct SplitCase {
    const char16_t* text;
    const char16_t* delimiter;
    std::vector<WideString> segments;
};

class SplitTextTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTextTest, CutsAtEveryDelimiter) {
    EXPECT_EQ(SplitText(GetParam().text, GetParam().delimiter), GetParam().segments);
}

// An empty text gives no segments, but a lone delimiter gives two empty ones. Each leading,
// trailing or doubled delimiter leaves an empty segment, as in "a//b" giving a, empty, b.
INSTANTIATE_TEST_SUITE_P(Texts, SplitTextTest,
                         testing::Values(SplitCase{u"", u"/", {}}, SplitCase{u"a", u"/", {u"a"}},
                                         SplitCase{u"a/b", u"/", {u"a", u"b"}}, SplitCase{u"/a", u"/", {u"", u"a"}},
                                         SplitCase{u"a/", u"/", {u"a", u""}},
                                         SplitCase{u"a//b", u"/", {u"a", u"", u"b"}}, SplitCase{u"/", u"/", {u"", u""}},
                                         SplitCase{u"a b/c\\d", u"/", {u"a b", u"c\\d"}},
                                         // Longer delimiters are matched whole and searching resumes after the match.
                                         SplitCase{u"a::b:::c", u"::", {u"a", u"b", u":c"}},
                                         // Case-sensitive: X is not x.
                                         SplitCase{u"aXb", u"x", {u"aXb"}},
                                         // An empty delimiter finds nothing to cut at.
                                         SplitCase{u"a/b", u"", {u"a/b"}}));

// ---------------------------------------------------------------------------------------------------
// GetChildElement below a site element

struct ChildCase {
    const char* what;
    const char16_t* path;
    const char16_t* childName;   // null: no child
    const char16_t* notFound;    // the segment the host refused, null when none was refused
    bool cannotAccess;           // the walk noted that an inner segment could not be reached
    unsigned long long lookups;  // GetElementByName calls
};

class ChildPathTest : public ConfigHostTest, public testing::WithParamInterface<ChildCase> {};

TEST_P(ChildPathTest, WalksThePathSegmentBySegment) {
    const ChildCase& c = GetParam();
    const ElementRef site = Site();
    // Cleared after Site() so that only the walk's own messages and lookups are compared.
    browse::ClearMessageTrailForTesting();
    seams::ResetFaults();

    const ElementRef child = GetChildElement(site, c.path);

    if (c.childName) {
        ASSERT_TRUE(child);
        EXPECT_EQ(ElementNameOf(child), c.childName);
    } else {
        EXPECT_FALSE(child);
    }
    std::vector<WideString> trail;
    if (c.notFound) trail.push_back(NotFound(c.notFound));
    if (c.cannotAccess) trail.push_back(CannotAccess);
    EXPECT_EQ(MessageTrail(), trail);
    EXPECT_EQ(CallCount(confighost::faults::GetElementByName), c.lookups);
}

// Empty segments before the last are skipped without a lookup, but the last segment is always
// asked for, even when it is empty. "ftpServer//security" makes 2 lookups, "bindings/" makes 2
// with the second for '' refused, and "/" makes 1. The empty path splits into nothing, so it makes
// none. A refused inner segment ends the walk at once: "missing/bindings" makes 1 lookup.
INSTANTIATE_TEST_SUITE_P(
    Paths, ChildPathTest,
    testing::Values(ChildCase{"Name", u"bindings", u"bindings", nullptr, false, 1},
                    ChildCase{"LeadingSlash", u"/bindings", u"bindings", nullptr, false, 1},
                    ChildCase{"Nested", u"ftpServer/security/ssl", u"ssl", nullptr, false, 3},
                    ChildCase{"EmptyInnerSegmentSkipped", u"ftpServer//security", u"security", nullptr, false, 2},
                    ChildCase{"TrailingSlashAsksForEmptyName", u"bindings/", nullptr, u"", false, 2},
                    ChildCase{"LoneSlash", u"/", nullptr, u"", false, 1},
                    ChildCase{"MissingLast", u"missing", nullptr, u"missing", false, 1},
                    ChildCase{"MissingInner", u"missing/bindings", nullptr, u"missing", true, 1},
                    ChildCase{"MissingDeeper", u"ftpServer/missing/ssl", nullptr, u"missing", true, 2},
                    // Segments are taken as they stand: no trimming, no case folding.
                    ChildCase{"OtherCase", u"Bindings", nullptr, u"Bindings", false, 1},
                    ChildCase{"Blank", u" bindings", nullptr, u" bindings", false, 1},
                    ChildCase{"EmptyPath", u"", nullptr, nullptr, false, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ConfigHostTest, NullElementGivesOneMessageWhateverThePath) {
    // Every path, even the empty one that would make no lookup, gives exactly the one null-input
    // message.
    for (const char16_t* path : {u"bindings", u"a/b", u"", u"/"}) {
        browse::ClearMessageTrailForTesting();
        EXPECT_FALSE(GetChildElement(nullptr, path));
        EXPECT_THAT(MessageTrail(), ElementsAre(NullInput)) << "path " << testing::PrintToString(WideString(path));
    }
}

struct RefusalCase {
    const char* what;
    unsigned nth;  // which GetElementByName answers as `mode`
    FaultMode mode;
    bool failureText;  // the refused segment's message, with the host's HRESULT text before it
    const char16_t* segment;
    bool cannotAccess;
};

class ChildRefusalTest : public ConfigHostTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(ChildRefusalTest, RecordsWhereTheWalkStopped) {
    const RefusalCase& c = GetParam();
    const ElementRef site = Site();
    browse::ClearMessageTrailForTesting();
    ArmFault(confighost::faults::GetElementByName, c.nth, c.mode);

    // With this path, the first GetElementByName call is the inner step and the second is the last
    // step.
    EXPECT_FALSE(GetChildElement(site, u"ftpServer/security"));

    std::vector<testing::Matcher<const WideString&>> expected;
    if (c.failureText) {
        // Only the frame of the entry is fixed: it starts with the HRESULT text of the failure and
        // ends with the refused segment's message.
        expected.push_back(testing::AllOf(
            BeginsWith(u" COM Error [0x8"),
            FinishesWith(u"[ERR] Cannot find child '" + WideString(c.segment) + u"'; returning NULL..")));
    }
    if (c.cannotAccess) expected.push_back(testing::Eq(WideString(CannotAccess)));
    EXPECT_THAT(MessageTrail(), ElementsAreArray(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Seams, ChildRefusalTest,
    testing::Values(RefusalCase{"InnerFails", 1, FaultMode::Fail, true, u"ftpServer", true},
                    RefusalCase{"LastFails", 2, FaultMode::Fail, true, u"security", false},
                    // A success without an element is no failure of its own: only the walk notes it.
                    RefusalCase{"InnerGivesNothing", 1, FaultMode::SucceedEmpty, false, nullptr, true},
                    RefusalCase{"LastGivesNothing", 2, FaultMode::SucceedEmpty, false, nullptr, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ConfigHostTest, SegmentThatCannotBeAllocatedRaisesOutOfMemory) {
    const ElementRef site = Site();
    for (unsigned nth : {1u, 2u}) {  // the inner segment, then the last one, with the inner element held
        ArmFault(win::posix::faults::BstrAlloc, nth);
        // The allocation failure is raised rather than recorded, and TearDown then checks that the
        // inner element held at the second failure was released.
        EXPECT_EQ(ComErrorOf([&] { GetChildElement(site, u"ftpServer/security"); }), win::E_OUTOFMEMORY)
            << "allocation " << nth;
    }
    EXPECT_THAT(MessageTrail(), IsEmpty());
}

// ---------------------------------------------------------------------------------------------------
// GetElementName

TEST_F(ConfigHostTest, ElementNameIsTheConfigurationName) {
    // A section element is named by its full section path, while an item is named by its tag.
    EXPECT_EQ(GetElementName(Section()), u"system.applicationHost/sites");
    EXPECT_EQ(GetElementName(Site()), u"site");
    EXPECT_EQ(GetElementName(Item(Site(), 0)), u"application");
    EXPECT_THAT(MessageTrail(), IsEmpty());
}

TEST_F(ConfigHostTest, NullElementHasNoNameAndRaisesPointerError) {
    EXPECT_EQ(ComErrorOf([] { GetElementName(nullptr); }), win::E_POINTER);
    EXPECT_THAT(MessageTrail(), IsEmpty());
}

TEST_F(ConfigHostTest, UnreadableNameIsEmptyWithoutMessage) {
    const ElementRef site = Site();
    for (FaultMode mode : {FaultMode::Fail, FaultMode::SucceedEmpty}) {
        // A failed get_Name and a success that gives no string both come out as an empty name.
        ArmFault(confighost::faults::ElementGetName, 1, mode);
        EXPECT_EQ(GetElementName(site), u"");
    }
    // The host cannot allocate the name it would give.
    ArmFault(win::posix::faults::BstrAlloc);
    EXPECT_EQ(GetElementName(site), u"");
    EXPECT_THAT(MessageTrail(), IsEmpty());
}

}  // namespace
}  // namespace apphosttest
