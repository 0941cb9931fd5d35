// The owners of a loaded document: the value lives exactly as long as its last owner, whichever way the
// owners are copied, moved or assigned.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "confighost/ApartmentShared.h"

namespace {

using confighost::ApartmentShared;

struct Counted {
    explicit Counted(int& alive) : alive_(alive) { ++alive_; }
    ~Counted() { --alive_; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    int& alive_;
};

TEST(ApartmentSharedTest, TheLastOwnerFreesTheValue) {
    int alive = 0;
    {
        ApartmentShared<const Counted> first(std::make_unique<Counted>(alive));
        ApartmentShared<const Counted> second = first;
        EXPECT_EQ(first.get(), second.get());
        EXPECT_EQ(first.Owners(), 2);
        first = ApartmentShared<const Counted>();
        EXPECT_EQ(alive, 1);
        EXPECT_EQ(second.Owners(), 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST(ApartmentSharedTest, MovesAndAssignmentsKeepTheCountRight) {
    int alive = 0;
    ApartmentShared<Counted> owner(std::make_unique<Counted>(alive));
    ApartmentShared<Counted> moved = std::move(owner);
    EXPECT_FALSE(owner);  // NOLINT(bugprone-use-after-move): a moved-from owner is empty
    EXPECT_EQ(moved.Owners(), 1);
    ApartmentShared<Counted>& same = moved;
    moved = same;
    EXPECT_EQ(moved.Owners(), 1);
    ApartmentShared<Counted> other(std::make_unique<Counted>(alive));
    EXPECT_EQ(alive, 2);
    other = moved;  // the other value loses its only owner
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(moved.Owners(), 2);
    other = std::move(moved);
    EXPECT_EQ(other.Owners(), 1);
    other = ApartmentShared<Counted>();
    EXPECT_EQ(alive, 0);
}

TEST(ApartmentSharedTest, NoValueIsAnEmptyOwner) {
    const ApartmentShared<int> empty(nullptr);
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.Owners(), 0);
    const ApartmentShared<int> copy = empty;
    EXPECT_FALSE(copy);
}

}  // namespace
