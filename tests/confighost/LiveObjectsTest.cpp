// The live-object count is kept by each thread for its own objects and summed over all of them: an
// object freed on another thread than the one that made it, and threads past those the count keeps a
// place for, still leave the sum right.
#include <gtest/gtest.h>

#include <thread>

#include "confighost/ConfigHost.h"
#include "confighost/LiveObjects.h"

namespace {

template <typename Body>
void OnFreshThread(Body body) {
    std::thread thread(body);
    thread.join();
}

TEST(LiveObjectsTest, TheCountIsTheSumOverThreads) {
    const long before = confighost::LiveObjectCount();
    OnFreshThread([] { confighost::NoteObjectCreated(); });
    EXPECT_EQ(confighost::LiveObjectCount(), before + 1);
    confighost::NoteObjectCreated();
    EXPECT_EQ(confighost::LiveObjectCount(), before + 2);
    OnFreshThread([] { confighost::NoteObjectDestroyed(); });
    EXPECT_EQ(confighost::LiveObjectCount(), before + 1);
    confighost::NoteObjectDestroyed();
    EXPECT_EQ(confighost::LiveObjectCount(), before);
}

TEST(LiveObjectsTest, ManyThreadsAreAllCounted) {
    const long before = confighost::LiveObjectCount();
    constexpr int Threads = 100;  // more than the count keeps places for
    for (int i = 0; i < Threads; ++i) OnFreshThread([] { confighost::NoteObjectCreated(); });
    EXPECT_EQ(confighost::LiveObjectCount(), before + Threads);
    for (int i = 0; i < Threads; ++i) OnFreshThread([] { confighost::NoteObjectDestroyed(); });
    EXPECT_EQ(confighost::LiveObjectCount(), before);
}

}  // namespace
