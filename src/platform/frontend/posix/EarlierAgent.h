// An agent started before this run (by a FrontEnd that was killed) can outlive its FrontEnd: while it
// holds its single-instance event, a new agent would find the event and exit at once. The machine is
// busy until it has ended.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/frontend/posix/BusyWait.h"

namespace win::posix {

// Waits, as `busy` allows, while the event `eventName` of the machine exists. Its objects folder and
// file are made here when missing (the machine owner's when root makes them), as the agent would make
// them. Raises std::runtime_error with the system's reason when they cannot be made or locked.
void WaitWhileAnEarlierAgentRuns(const std::filesystem::path& machineDir, std::u16string_view eventName,
                                 const BusyWait& busy);

}  // namespace win::posix
