// The FrontEnd's end of a named pipe on the simulated machine: it creates the FIFO <machine>/pipes/NAME,
// holds it open for reading while it serves, and removes it when it goes. Used by the launcher and by
// tests that run the agent's output in-process.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/posix/Descriptor.h"

namespace win::posix {

class PipeServer {
public:
    enum class Event {
        Idle,  // nothing arrived within the time given
        Data,  // bytes arrived (or are waiting, when no more were wanted)
        End,   // the writer has closed its end and everything has been read
    };

    // Raises std::runtime_error with a one-line reason when the pipe cannot be created.
    PipeServer(const std::filesystem::path& machineDir, std::u16string_view pipeName);
    PipeServer(const PipeServer&) = delete;
    PipeServer& operator=(const PipeServer&) = delete;
    ~PipeServer();

    // Waits at most `timeoutMs` (0: not at all) and appends at most `maxBytes` of what arrived to `out`.
    Event Read(std::string& out, std::size_t maxBytes, int timeoutMs);
    // Waits as Read does, then takes everything that has arrived, however many reads that needs.
    Event Drain(std::string& out, int timeoutMs);
    // Everything up to the end of the stream; gives up (returning what it has) after `timeoutMs` of
    // silence, so a test never hangs on a writer that stays connected.
    std::string ReadToEnd(int timeoutMs = 10000);

    // Asks for a pipe buffer of at least `bytes`, so that a writer can go on while the reader does
    // something else; returns the buffer's size, which the system may keep smaller.
    std::size_t Widen(std::size_t bytes);

    // The reader goes away: later writes fail. The FIFO is removed as well.
    void Close();
    bool IsOpen() const { return static_cast<bool>(reader_); }
    // A writer has opened the pipe at some point (bytes or the end of the stream were seen).
    bool Connected() const { return connected_; }
    bool Ended() const { return ended_; }
    const std::filesystem::path& Path() const { return fifo_; }

private:
    std::filesystem::path fifo_;
    Descriptor reader_;
    bool connected_ = false;
    bool ended_ = false;
};

}  // namespace win::posix
