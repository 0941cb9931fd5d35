// One run of a program that writes to a FrontEnd's pipe (the agent, or the lister that runs it), to its
// end and within a time limit: what the picker and the lister both do.
#pragma once

#include <chrono>
#include <stdexcept>
#include <string>

#include "platform/frontend/AgentLauncher.h"

namespace browse::picker {

// An agent started by the picker that has not finished by then is ended and the listing counts as
// failed: an installer's dialog must never wait on it for ever. A hosting server's 100,000 sites take a
// few seconds.
inline constexpr std::chrono::milliseconds kListingTimeLimit = std::chrono::minutes(2);

// Why a run gave no stream to decode; what() is one line.
class ListingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What `launch` starts, run until it ends, its stream whole. Raises ListingError, naming `program`, when it
// did not finish within `timeLimit` (it is ended), or ended otherwise than with exit code 0, and what the
// launcher raises (one line).
std::string RunToTheEnd(win::launcher::AgentLaunch launch, std::chrono::milliseconds timeLimit,
                        const std::string& program = "BrowseAgent");

}  // namespace browse::picker
