// What the frontend needs of the system it runs on besides starting the agent (AgentLauncher.h).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace win::launcher {

// True where the agent lists a simulated machine folder (our stand-ins); false on Windows, where the
// agent lists the IIS of the machine it runs on and there is no machine folder to choose.
bool ListsMachineFolders();

// The folder that holds the running program; empty when the system cannot tell.
std::filesystem::path ProgramFolder();

// The program's arguments (argv[0] first) as UTF-8, whatever the system's code page: on Windows read again
// from the wide command line, since main's are in the ANSI code page, which cannot spell most names.
std::vector<std::string> ArgumentsOf(int argc, char** argv);

// Writes `text` (UTF-8) to standard error: a console gets it as text (UTF-16 on Windows, as standard
// output does), anything else the bytes. What cannot be written is dropped: there is nowhere else to say it.
void WriteStandardError(std::string_view text);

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

// Whether standard output is a console that shows text alone: on Windows a console, which is written
// through WriteConsoleW in UTF-16, so that every character shows whatever the console's code page is.
// False on POSIX, where a terminal takes bytes as they come.
bool ConsoleTakesOnlyText();

// Writes all of `bytes` to standard output, as far as it goes. A console (ConsoleTakesOnlyText) is given
// text: `bytes` are whole UTF-8 characters.
OutputResult WriteStandardOutput(std::string_view bytes, std::string& reason);

// The file --output names. The listing goes into a new file beside it, which Keep puts in its place;
// dropped unkept (a run that failed or was stopped), the new file is removed, and the file named stays as
// it was. A file named that exists and is no regular file (a device such as NUL or /dev/null, a FIFO) is
// written in place. `text`: the listing is text, written as standard output writes it to a file (on
// Windows, lines end with "\r\n"); otherwise the bytes go unchanged. Raises std::runtime_error naming
// the file and the system's reason.
class OutputFile {
public:
    OutputFile(const std::filesystem::path& file, bool text);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    OutputResult Write(std::string_view bytes, std::string& reason);
    // Closes the file and puts it in the place of the file named. Raises std::runtime_error.
    void Keep();

private:
    void Close();

    std::filesystem::path named_;    // as the user named it, for messages
    std::filesystem::path place_;    // where the listing goes in the end
    std::filesystem::path written_;  // the new file; empty when the file named is written in place
    int descriptor_ = -1;
};

// Interrupt, termination and hang-up (POSIX: SIGINT, SIGTERM, SIGHUP; Windows: Ctrl+C, Ctrl+Break and
// closing the console, as the numbers 2, 21 and 1) no longer end the process at once: they are noted, for
// the frontend to end its agent, remove what it made and exit.
void CatchInterrupts();
// The signal caught since CatchInterrupts, or 0.
int InterruptSignal();

// Why this process cannot open `file` for reading, in the system's words; empty when it can.
std::string ReadFailure(const std::filesystem::path& file);

// Whether this process may create files in `folder`.
bool CanWriteInto(const std::filesystem::path& folder);

}  // namespace win::launcher
