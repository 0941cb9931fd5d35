#include "platform/AgentProcess.h"

namespace win {

// The process heap serves small blocks from its low-fragmentation front end, in buckets by size, and has
// no deferred merge to pay for at the end of a run; the real calls record nothing. There is nothing to set.
void PrepareAgentProcess() {}

}  // namespace win
