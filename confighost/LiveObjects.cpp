// The count of live host objects, kept by each thread for the objects it makes and frees. The host's
// classes are apartment-threaded, so an object is made and freed on one thread, and a thread that writes
// only its own count needs no locked instruction, where a count shared by all threads takes two for
// every object, some sixty for each site of a hosting server, each waiting for the processor's pending
// stores. A thread reads the others' counts only for the sum.
#include "confighost/LiveObjects.h"

#include <atomic>

#include "confighost/ConfigHost.h"

namespace confighost {
namespace {

// On a cache line of its own, so that the threads' counts do not share one.
struct alignas(64) ThreadCount {
    std::atomic<long> objects{0};
};

// Past this many threads, each further thread counts in the shared count, with locked instructions.
constexpr int CountedThreads = 64;

constinit ThreadCount threadCounts[CountedThreads];
constinit std::atomic<int> threadsCounted{0};
constinit std::atomic<long> sharedCount{0};
// A thread's place in the table, found at its first object; a thread's count stays when it ends.
constinit thread_local std::atomic<long>* ownCount = nullptr;

std::atomic<long>* ClaimCount() {
    const int index = threadsCounted.fetch_add(1);
    return index < CountedThreads ? &threadCounts[index].objects : &sharedCount;
}

void Count(long change) {
    if (ownCount == nullptr) ownCount = ClaimCount();
    if (ownCount == &sharedCount) {
        sharedCount.fetch_add(change);
        return;
    }
    // Only this thread writes its count: a plain read and write, which other threads may read at any time.
    ownCount->store(ownCount->load(std::memory_order_relaxed) + change, std::memory_order_relaxed);
}

}  // namespace

void NoteObjectCreated() {
    Count(1);
}

void NoteObjectDestroyed() {
    Count(-1);
}

long LiveObjectCount() {
    long total = sharedCount.load();
    const int claimed = threadsCounted.load();
    const int counted = claimed < CountedThreads ? claimed : CountedThreads;
    for (int i = 0; i < counted; ++i) total += threadCounts[i].objects.load(std::memory_order_relaxed);
    return total;
}

}  // namespace confighost
