// What the frontend needs of the system it runs on besides starting the agent (AgentLauncher.h).
#pragma once

#include <filesystem>

namespace win::launcher {

// True where the agent lists a simulated machine folder (our stand-ins); false on Windows, where the
// agent lists the IIS of the machine it runs on and there is no machine folder to choose.
bool ListsMachineFolders();

// The folder that holds the running program; empty when the system cannot tell.
std::filesystem::path ProgramFolder();

// Makes standard output pass bytes through unchanged: Windows turns "\n" into "\r\n" by default.
void SetBinaryStandardOutput();

// Lets a write to an output whose reader has gone fail instead of ending the process, so that the
// frontend can still wait for the agent and clean up after it.
void KeepRunningWhenOutputCloses();

}  // namespace win::launcher
