// One run of the agent for the picker: the agent found (AgentSource.h), started with the mode of the
// list, served and read to its end within a time limit.
#pragma once

#include <chrono>
#include <stdexcept>
#include <string>

#include "msi/InstallerSession.h"
#include "msi/PickerProperties.h"
#include "platform/frontend/AgentLauncher.h"

namespace browse::picker {

// Why a run gave no stream to decode; what() is one line.
class ListingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The agent's stream, whole. Raises ListingError for an agent that failed, was ended, or did not finish
// within `timeLimit`, and what the agent's source or the launcher raise (one line each).
std::string RunAgentForList(win::installer::Session& session, PickerKind kind, win::launcher::AgentLaunch launch,
                            std::chrono::milliseconds timeLimit);

}  // namespace browse::picker
