#include "platform/ProcessHeap.h"

namespace win {

// The process heap serves small blocks from its low-fragmentation front end, in buckets by size, and has
// no deferred merge to pay for at the end of a run: there is nothing to set.
void PrepareProcessHeap() {}

}  // namespace win
