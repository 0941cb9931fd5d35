#include "frontend/DecodedListing.h"

#include <cstdio>

#include "frontend/FrontendError.h"

namespace browse::frontend {
namespace {

std::string Line(const std::string& text) {
    return "frontend: " + text + "\n";
}

std::string HowTheAgentEnded(const win::launcher::AgentOutcome& outcome) {
    if (outcome.killedBySignal) return "the agent was ended by signal " + std::to_string(*outcome.killedBySignal);
    char status[16];
    std::snprintf(status, sizeof status, "0x%08X", static_cast<unsigned>(outcome.exitCode));
    return std::string("the agent ended abnormally with status ") + status;
}

std::string Records(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " record" : " records");
}

}  // namespace

int ExitCodeOf(const win::launcher::AgentOutcome& outcome) {
    return outcome.killedBySignal ? SignalExitCode(*outcome.killedBySignal) : outcome.exitCode;
}

void DecodedListing::Refuse(const StreamDecodeError& error) {
    failure_ = error.what();
}

void DecodedListing::Take(std::string_view bytes) {
    if (failure_) return;
    try {
        decoder_.Feed(bytes, [this](DecodedRecord&& record) { writer_.Add(record); });
    } catch (const StreamDecodeError& error) {
        Refuse(error);
    }
}

int DecodedListing::Finish(const win::launcher::AgentOutcome& outcome) {
    const auto show = [this](DecodedRecord&& record) { writer_.Add(record); };
    if (!failure_) {
        try {
            if (outcome.endedAbnormally)
                cut_ = !decoder_.FinishCut(show);
            else
                decoder_.Finish(show);
        } catch (const StreamDecodeError& error) {
            Refuse(error);
        }
    }
    const int exitCode = failure_ ? FrontendFailureExitCode : ExitCodeOf(outcome);
    writer_.Finish({exitCode, !failure_ && !outcome.endedAbnormally && outcome.exitCode == 0});
    return exitCode;
}

std::string AgentEndNote(const win::launcher::AgentOutcome& outcome) {
    if (outcome.endedAbnormally) return Line(HowTheAgentEnded(outcome));
    if (outcome.exitCode == 0) return "";
    return Line("the agent exited with code " + std::to_string(outcome.exitCode) +
                (outcome.connected ? "" : ": another agent is running, or it could not open the pipe"));
}

std::string DecodedListing::Notes(const win::launcher::AgentOutcome& outcome) const {
    const std::string decoding = failure_ ? Line(*failure_) : "";
    if (!outcome.endedAbnormally) return decoding + AgentEndNote(outcome);
    const std::size_t whole = decoder_.Records();
    const std::string shown = "the " + Records(whole) + " before it are shown";
    return decoding + Line(HowTheAgentEnded(outcome) + (cut_ ? " while it wrote record " + std::to_string(whole + 1) +
                                                                   ", which was cut off and is left out; " + shown
                                                             : " after " + Records(whole) + ", which are shown"));
}

}  // namespace browse::frontend
