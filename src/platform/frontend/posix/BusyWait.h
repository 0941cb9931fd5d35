// Waiting while a machine is busy (another FrontEnd lists it, an agent started earlier still runs) for as
// long as a launch allows, counted once from the start of the launch whatever it waits for.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace win::posix {

class BusyWait {
public:
    BusyWait(std::chrono::milliseconds allowed, std::function<bool()> stopRequested);

    // Called each time the machine is found busy with `what`: raises launcher::RunStopped when the launch
    // asks to stop, launcher::MachineBusy ("machine busy: " + what + " (waited N s)") once the time is up,
    // and otherwise pauses a moment before the caller looks again.
    void Pause(const std::string& what) const;

private:
    std::chrono::milliseconds allowed_;
    std::chrono::steady_clock::time_point deadline_;
    std::function<bool()> stopRequested_;
};

}  // namespace win::posix
