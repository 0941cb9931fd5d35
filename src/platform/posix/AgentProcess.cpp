#include "platform/AgentProcess.h"

#include <malloc.h>

#include "platform/TestSeams.h"

namespace win {

// glibc keeps small freed blocks unmerged in its "fast bins" and merges all of them at the next large
// free. At the end of a hosting server's run that is some 1.5 million record texts (100,000 sites), freed
// in order and then merged at once, newest first, by the configuration's first large block: a walk in
// reverse over hundreds of megabytes that took a tenth of the run. Without fast bins each block merges
// with its neighbours as it is freed, in the order they were made; the thread cache still serves the
// small blocks that a walk makes and frees again at once.
//
// The stand-ins record some calls for tests to read, the pipe's writes and flushes among them; no test
// reads them in the agent's own process.
void PrepareAgentProcess() {
#if defined(__GLIBC__)
    mallopt(M_MXFAST, 0);
#endif
    seams::SetCallRecording(false);
}

}  // namespace win
