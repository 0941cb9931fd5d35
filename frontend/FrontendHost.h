// What the frontend needs of the system it runs on besides starting the agent (AgentLauncher.h).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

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

// Standard input, output and error that were closed when the program started are opened on the null
// device, so that no file the frontend opens takes their place; output written to such a standard output
// still fails, as it would have.
void GuardStandardStreams();

enum class OutputResult {
    Written,
    ReaderGone,   // the reader of a pipe has gone: a quiet end
    Interrupted,  // a caught signal (CatchInterrupts) broke off the write
    Failed,       // anything else: the reason is filled in
};

// Writes all of `bytes` to standard output, as far as it goes.
OutputResult WriteStandardOutput(std::string_view bytes, std::string& reason);

// Interrupt, termination and hang-up (POSIX: SIGINT, SIGTERM, SIGHUP) no longer end the process at once:
// they are noted, for the frontend to end its agent, remove what it made and exit.
void CatchInterrupts();
// The signal caught since CatchInterrupts, or 0.
int InterruptSignal();

// Why this process cannot open `file` for reading, in the system's words; empty when it can.
std::string ReadFailure(const std::filesystem::path& file);

// Whether this process may create files in `folder`.
bool CanWriteInto(const std::filesystem::path& folder);

}  // namespace win::launcher
