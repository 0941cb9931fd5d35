#include "msi/AgentListing.h"

#include "msi/AgentSource.h"

namespace browse::picker {
namespace {

std::string ExitReason(const win::launcher::AgentOutcome& outcome) {
    if (outcome.killedBySignal) return "BrowseAgent was ended by signal " + std::to_string(*outcome.killedBySignal);
    std::string reason = "BrowseAgent exited with code " + std::to_string(outcome.exitCode);
    if (outcome.exitCode == 1) reason += ": another agent is running, or it could not open the pipe";
    return reason;
}

std::string Duration(std::chrono::milliseconds time) {
    if (time.count() % 1000 != 0) return std::to_string(time.count()) + " ms";
    return std::to_string(time.count() / 1000) + " s";
}

win::launcher::AgentOutcome RunWithin(win::launcher::AgentLaunch& launch, std::chrono::milliseconds timeLimit) {
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    launch.stopRequested = [deadline] { return std::chrono::steady_clock::now() > deadline; };
    try {
        return win::launcher::RunAgent(launch);
    } catch (const win::launcher::RunStopped&) {
        throw ListingError("BrowseAgent did not finish within " + Duration(timeLimit) + " and was ended");
    }
}

}  // namespace

std::string RunAgentForList(win::installer::Session& session, PickerKind kind, win::launcher::AgentLaunch launch,
                            std::chrono::milliseconds timeLimit) {
    const AgentProgram agent(session);
    launch.agentPath = agent.Path();
    launch.arguments.clear();
    if (kind == PickerKind::AppPools) launch.arguments.push_back("/AppPools");
    win::launcher::AgentOutcome outcome = RunWithin(launch, timeLimit);
    if (outcome.killedBySignal || outcome.exitCode != 0) throw ListingError(ExitReason(outcome));
    return std::move(outcome.bytes);
}

}  // namespace browse::picker
