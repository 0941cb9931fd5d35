#include "platform/AgentProcess.h"

#include <malloc.h>

namespace win {

#if defined(__GLIBC__)
namespace {
// Blocks up to this size come from the heap, and this much free memory at its top stays there.
constexpr int KeptBlockBytes = 1 << 30;
}  // namespace
#endif

// glibc keeps small freed blocks unmerged in its "fast bins" and merges all of them at the next large
// free. At the end of a hosting server's run that is some 1.5 million record texts (100,000 sites), freed
// in order and then merged at once, newest first, by the configuration's first large block: a walk in
// reverse over hundreds of megabytes that took a tenth of the run. Without fast bins each block merges
// with its neighbours as it is freed, in the order they were made; the thread cache still serves the
// small blocks that a walk makes and frees again at once.
//
// Large blocks freed during the run (the parser's buffers, arrays that outgrew their room) stay in the
// heap for the blocks that come after them: glibc would give a block that large a mapping of its own and
// hand it back to the system when freed, and trim the free top of the heap, and what comes next would
// fault fresh pages in one by one, each a trip into the kernel for a cleared page. The process ends soon
// after the list is written, so it keeps what it frees; the peak stays the same.

void PrepareAgentProcess() {
#if defined(__GLIBC__)
    mallopt(M_MXFAST, 0);
    mallopt(M_MMAP_THRESHOLD, KeptBlockBytes);
    mallopt(M_TRIM_THRESHOLD, KeptBlockBytes);
#endif
}

}  // namespace win
