/*
 * Tests ApplyPredicate's walk over an element's collection, using the configuration host's sites
 * section. The walk reads the count once, fetches each item by index and hands it to a copy of the
 * predicate, and it goes on whatever the predicate answers. Seams on the host's GetCollection,
 * GetCount and GetItem are armed to fail or to succeed with nothing. Each test then checks which
 * elements were visited, how many host calls were made and what the message trail holds. The
 * fixture's SetUp clears faults and the trail, and its TearDown checks that every host object was
 * released.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ConfigHostFixture.h"
#include "apphost/CollectionWalk.h"
#include "apphost/MessageTrail.h"
#include "confighost/ConfigHost.h"
#include "confighost/HostFaults.h"
#include "seams/FaultSite.h"

namespace apphosttest {
namespace {

using apphosttest::PrintTo;
using browse::ApplyPredicate;
using browse::MessageTrail;
using seams::ArmFault;
using seams::CallCount;
using seams::FaultMode;
using testing::ElementsAre;
using testing::IsEmpty;

// The only message a walk records, when the element it is given has no collection; the tests
// expect it exactly once per such walk.
constexpr char16_t NoCollection[] = u"[WARN] Tried to apply predicate to inexistent element collection.";

// Notes the name of every element it is given, like the agent's predicates keeping their results
// behind a pointer. Raises at the visit `raiseAt` (1 = the first) when it is set.
struct NamePredicate {
    // Not owned: the vector lives in the test, so the names survive the copies of the predicate
    // that the walk makes.
    std::vector<std::u16string>* names;
    unsigned raiseAt = 0;
    bool answer = true;

    // Compares the size after the push, so raiseAt 2 throws on the second element after its name
    // is noted; raiseAt 0 never matches, because the size is at least 1 there.
    bool operator()(ElementRef& element) {
        names->push_back(NameOf(element));
        if (names->size() == raiseAt) throw std::runtime_error("predicate failed");
        return answer;
    }
};

class WalkTest : public ConfigHostTest {};

TEST_F(WalkTest, VisitsEveryElementInIndexOrder) {
    const ElementRef sites = Section();
    for (bool answer : {true, false}) {  // what the predicate answers does not steer the walk
        // Reset on each round so the counts below cover this walk alone: one GetCount, and one
        // GetItem for each of the three sites.
        seams::ResetFaults();
        std::vector<std::u16string> names;
        ApplyPredicate(sites, NamePredicate{&names, 0, answer});
        EXPECT_THAT(names, ElementsAre(u"Default Web Site", u"Second", u"Caf\u00E9 \U0001F600"));
        EXPECT_EQ(CallCount(confighost::faults::GetCount), 1u);
        EXPECT_EQ(CallCount(confighost::faults::GetItem), 3u);
    }
    EXPECT_THAT(MessageTrail(), IsEmpty());
}

TEST_F(WalkTest, HoldsOneElementAtATime) {
    const ElementRef sites = Section();
    std::vector<long> liveObjects;
    // Samples the host's live object count inside each visit. Equal samples show that the previous
    // element was released before the next one was fetched.
    ApplyPredicate(sites, [&](ElementRef&) {
        liveObjects.push_back(confighost::LiveObjectCount());
        return true;
    });
    ASSERT_EQ(liveObjects.size(), 3u);
    EXPECT_EQ(liveObjects[1], liveObjects[0]);
    EXPECT_EQ(liveObjects[2], liveObjects[0]);
}

TEST_F(WalkTest, EmptyCollectionCallsNothingAndRecordsNothing) {
    const ElementRef site = Site(1);  // a site without bindings
    ElementRef emptyBindings;
    {
        win::UniqueBstr name(win::SysAllocString(u"bindings"));
        // The "Second" site has no bindings in the small configuration, so the host gives an empty
        // collection; a count of zero must lead to no GetItem call at all.
        ASSERT_EQ(site->GetElementByName(name.Get(), emptyBindings.Put()), win::S_OK);
    }
    seams::ResetFaults();
    std::vector<std::u16string> names;
    ApplyPredicate(emptyBindings, NamePredicate{&names});
    EXPECT_THAT(names, IsEmpty());
    EXPECT_EQ(CallCount(confighost::faults::GetCount), 1u);
    EXPECT_EQ(CallCount(confighost::faults::GetItem), 0u);
    EXPECT_THAT(MessageTrail(), IsEmpty());
}

TEST_F(WalkTest, ElementWithoutCollectionWarnsOncePerWalk) {
    const ElementRef site = Site();
    ElementRef ftpServer;
    {
        win::UniqueBstr name(win::SysAllocString(u"ftpServer"));
        // ftpServer has child elements but no collection, so the walk warns and never asks for a
        // count.
        ASSERT_EQ(site->GetElementByName(name.Get(), ftpServer.Put()), win::S_OK);
    }
    std::vector<std::u16string> names;
    ApplyPredicate(ftpServer, NamePredicate{&names});
    EXPECT_THAT(names, IsEmpty());
    EXPECT_THAT(MessageTrail(), ElementsAre(NoCollection));
    EXPECT_EQ(CallCount(confighost::faults::GetCount), 0u);
}

TEST_F(WalkTest, NullParentRaisesPointerErrorAndVisitsNothing) {
    std::vector<std::u16string> names;
    // A null parent is not treated as a missing collection: E_POINTER is raised before anything is
    // recorded or visited.
    EXPECT_EQ(ComErrorOf([&] { ApplyPredicate(ElementRef(), NamePredicate{&names}); }), win::E_POINTER);
    EXPECT_THAT(names, IsEmpty());
    EXPECT_THAT(MessageTrail(), IsEmpty());
}

// One armed fault per case. nth is the call of that seam that misbehaves, visited lists the names
// expected afterwards, and warns tells whether the no-collection message is expected.
struct WalkFaultCase {
    const char* what;
    seams::FaultSite& fault;
    unsigned nth;
    FaultMode mode;
    std::vector<std::u16string> visited;
    bool warns;
};

class WalkFaultTest : public WalkTest, public testing::WithParamInterface<WalkFaultCase> {};

TEST_P(WalkFaultTest, GoesOnWithWhatItHas) {
    const WalkFaultCase& c = GetParam();
    const ElementRef sites = Section();
    seams::ResetFaults();
    ArmFault(c.fault, c.nth, c.mode);
    std::vector<std::u16string> names;
    ApplyPredicate(sites, NamePredicate{&names});
    EXPECT_EQ(names, c.visited);
    if (c.warns) {
        EXPECT_THAT(MessageTrail(), ElementsAre(NoCollection));
    } else {
        EXPECT_THAT(MessageTrail(), IsEmpty());
    }
    // At most one count query, because a collection fault stops the walk before any count is asked
    // for.
    EXPECT_LE(CallCount(confighost::faults::GetCount), 1u);
}

// A failed or empty GetItem on its second call leaves that slot null, and NameOf gives "<null>"
// for it. The third site is still fetched, so one bad item does not end the walk.
INSTANTIATE_TEST_SUITE_P(
    Seams, WalkFaultTest,
    testing::Values(WalkFaultCase{"CollectionFails", confighost::faults::GetCollection, 1, FaultMode::Fail, {}, true},
                    WalkFaultCase{
                        "NoCollectionGiven", confighost::faults::GetCollection, 1, FaultMode::SucceedEmpty, {}, true},
                    // A count that cannot be read counts as none.
                    WalkFaultCase{"CountFails", confighost::faults::GetCount, 1, FaultMode::Fail, {}, false},
                    WalkFaultCase{"NoCountGiven", confighost::faults::GetCount, 1, FaultMode::SucceedEmpty, {}, false},
                    // An element that cannot be fetched is visited as null, and the walk goes on.
                    WalkFaultCase{"ItemFails",
                                  confighost::faults::GetItem,
                                  2,
                                  FaultMode::Fail,
                                  {u"Default Web Site", u"<null>", u"Caf\u00E9 \U0001F600"},
                                  false},
                    WalkFaultCase{"NoItemGiven",
                                  confighost::faults::GetItem,
                                  2,
                                  FaultMode::SucceedEmpty,
                                  {u"Default Web Site", u"<null>", u"Caf\u00E9 \U0001F600"},
                                  false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(WalkTest, PredicateThatRaisesEndsTheWalk) {
    const ElementRef sites = Section();
    std::vector<std::u16string> names;
    try {
        // raiseAt 2: the predicate throws right after noting "Second". The exception passes
        // through unchanged, and only two GetItem calls were made.
        ApplyPredicate(sites, NamePredicate{&names, 2});
        ADD_FAILURE() << "the predicate's exception did not pass";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "predicate failed");
    }
    // The first element's result stays; the third is never fetched. The fixture checks that the
    // element, the collection and the copies were all let go.
    EXPECT_THAT(names, ElementsAre(u"Default Web Site", u"Second"));
    EXPECT_EQ(CallCount(confighost::faults::GetItem), 2u);
}

TEST_F(WalkTest, PredicateIsCopiedNotShared) {
    struct Counting {
        int* total;
        int calls = 0;
        bool operator()(ElementRef&) {
            *total = ++calls;
            return true;
        }
    };
    const ElementRef sites = Section();
    int total = 0;
    const Counting original{&total};
    // Each walk gets its own copy of `original`, starting at calls 0. The first walk's copy counts
    // 1, 2, 3 and writes 3, and the second starts again from 0 and also ends at 3, not 6.
    ApplyPredicate(sites, original);
    ApplyPredicate(sites, original);
    // Each walk counts from the original's state: the walks call copies of their own.
    EXPECT_EQ(total, 3);
    EXPECT_EQ(original.calls, 0);
}

// Walks nest: each inner walk ends before the outer one goes on, so results come depth first.
TEST_F(WalkTest, NestedWalksGoDepthFirst) {
    struct Tree {
        std::vector<std::u16string>* out;
        int depth;
        bool operator()(ElementRef& element) {
            out->push_back(std::u16string(depth * 2, u' ') + ElementNameOf(element));
            // Recursion stops at depth 2, so no walk of virtualDirectory is ever started and no
            // no-collection message appears. Only the first site's two applications come out as
            // collection items; its bindings and ftpServer children do not.
            if (depth < 2) ApplyPredicate(element, Tree{out, depth + 1});
            return true;
        }
    };
    const ElementRef sites = Section();
    std::vector<std::u16string> out;
    ApplyPredicate(sites, Tree{&out, 0});
    EXPECT_THAT(out, ElementsAre(u"site", u"  application", u"    virtualDirectory", u"  application",
                                 u"    virtualDirectory", u"site", u"site"));
    EXPECT_THAT(MessageTrail(), IsEmpty());
}

}  // namespace
}  // namespace apphosttest
