// How the agent's process heap is set up before a run.
#pragma once

namespace win {

// Suits the heap to a run's pattern: millions of small records and texts made while the configuration
// is walked, every one of them freed at the end of the run, and the configuration's large blocks right
// after them. Called once, first thing in the process.
void PrepareProcessHeap();

}  // namespace win
