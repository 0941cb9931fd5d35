// The agent's records as they come off the pipe, decoded and shown one at a time, and how the listing
// ends: whole, cut short by an agent that was ended in the middle of its stream, or refused because the
// stream does not decode.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frontend/Formats.h"
#include "frontend/decoder/StreamDecoder.h"
#include "platform/frontend/AgentLauncher.h"

namespace browse::frontend {

class DecodedListing {
public:
    explicit DecodedListing(ListingWriter& writer) : writer_(writer) {}

    // The next bytes of the stream. After the first record that does not decode the rest is dropped, so
    // that the agent still runs to its end; what was shown before stays.
    void Take(std::string_view bytes);

    // Ends the listing once the agent has exited: shows what is left and returns the exit code, the
    // agent's own (128 plus the signal for one ended by a signal) or 2 for a stream that does not decode.
    // An agent that was ended in the middle of a record leaves that record out.
    int Finish(const win::launcher::AgentOutcome& outcome);

    // Why the listing is what it is, one line each, for stderr: the agent says nothing itself.
    std::string Notes(const win::launcher::AgentOutcome& outcome) const;

    // Whether the agent wrote nothing at all.
    bool Empty() const { return decoder_.Records() == 0 && !failure_ && !cut_; }

private:
    void Refuse(const StreamDecodeError& error);

    ListingWriter& writer_;
    StreamDecoder decoder_;
    std::optional<std::string> failure_;
    bool cut_ = false;
};

// The exit code that stands for the agent's end: its own, or 128 plus the signal that ended it.
int ExitCodeOf(const win::launcher::AgentOutcome& outcome);

// An agent that exited without ever connecting to the pipe wrote no listing, whatever its exit code says:
// raises FrontendError naming `agentPath` and its exit code. One ended by a signal is reported as such.
void ThrowIfNeverConnected(const win::launcher::AgentOutcome& outcome, const std::string& agentPath);

// The line for stderr that says how the agent ended, when it did not simply run (exit code 0); empty
// otherwise.
std::string AgentEndNote(const win::launcher::AgentOutcome& outcome);

}  // namespace browse::frontend
