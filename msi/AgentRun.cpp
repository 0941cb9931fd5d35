#include "msi/AgentRun.h"

namespace browse::picker {
namespace {

std::string ExitReason(const win::launcher::AgentOutcome& outcome, const std::string& program) {
    if (outcome.killedBySignal) return program + " was ended by signal " + std::to_string(*outcome.killedBySignal);
    std::string reason = program + " exited with code " + std::to_string(outcome.exitCode);
    if (outcome.exitCode == 1)
        reason += program == "BrowseAgent" ? ": another agent is running, or it could not open the pipe"
                                           : ": it could not open the pipe or write to it";
    return reason;
}

std::string Duration(std::chrono::milliseconds time) {
    if (time.count() % 1000 != 0) return std::to_string(time.count()) + " ms";
    return std::to_string(time.count() / 1000) + " s";
}

}  // namespace

std::string RunToTheEnd(win::launcher::AgentLaunch launch, std::chrono::milliseconds timeLimit,
                        const std::string& program) {
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    launch.stopRequested = [deadline] { return std::chrono::steady_clock::now() > deadline; };
    win::launcher::AgentOutcome outcome;
    try {
        outcome = win::launcher::RunAgent(launch);
    } catch (const win::launcher::RunStopped&) {
        throw ListingError(program + " did not finish within " + Duration(timeLimit) + " and was ended");
    }
    if (outcome.killedBySignal || outcome.exitCode != 0) throw ListingError(ExitReason(outcome, program));
    return std::move(outcome.bytes);
}

}  // namespace browse::picker
