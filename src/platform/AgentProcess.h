// How the agent's own process is set up before its run; tests that run the agent's entry in their own
// process leave their process as it is.
#pragma once

namespace win {

// Suits the process to a run: its heap to millions of small records and texts made while the
// configuration is walked, every one of them freed at the end of the run, and the configuration's large
// blocks right after them, and to keeping what it frees for what comes next; and, where the system is
// simulated, no recording of calls for tests, which no test reads in this process. Called once, first
// thing in the process.
void PrepareAgentProcess();

}  // namespace win
