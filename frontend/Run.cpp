#include "frontend/Run.h"

#include <memory>
#include <string_view>
#include <system_error>

#include "frontend/DecodedListing.h"
#include "frontend/EmptyListingNote.h"
#include "frontend/Formats.h"
#include "frontend/FrontendError.h"
#include "frontend/FrontendHost.h"
#include "frontend/MachineChoice.h"
#include "platform/PathText.h"
#include "platform/frontend/AgentLauncher.h"

namespace browse::frontend {
namespace {

namespace fs = std::filesystem;

void ThrowIfInterrupted() {
    if (const int signal = win::launcher::InterruptSignal()) throw Interrupted{signal};
}

void CheckAgent(const fs::path& agent) {
    std::error_code error;
    const fs::file_status status = fs::status(agent, error);
    if (error && status.type() != fs::file_type::not_found)
        throw FrontendError("cannot use the agent program " + win::Utf8OfPath(agent) + ": " + error.message());
    if (!fs::is_regular_file(status)) throw FrontendError("no agent program at " + win::Utf8OfPath(agent));
}

win::launcher::AgentLaunch LaunchOn(const ChosenMachine& machine, const Options& options) {
    CheckAgent(options.agent);
    win::launcher::AgentLaunch launch;
    launch.machineDir = win::Utf8OfPath(machine.Dir());
    launch.agentPath = win::Utf8OfPath(options.agent);
    if (options.appPools) launch.arguments.push_back("/AppPools");
    launch.busyWait = options.wait;
    launch.busyEvent = u"__BrowseIIsPipe__";
    launch.stopRequested = [] { return win::launcher::InterruptSignal() != 0; };
    return launch;
}

win::launcher::AgentOutcome RunAgentUntilStopped(const win::launcher::AgentLaunch& launch) {
    try {
        win::launcher::AgentOutcome outcome = win::launcher::RunAgent(launch);
        ThrowIfInterrupted();
        ThrowIfNeverConnected(outcome, launch.agentPath);
        return outcome;
    } catch (const win::launcher::RunStopped&) {
        throw Interrupted{win::launcher::InterruptSignal()};
    }
}

// What was written is out (and a file in its place) before the frontend says anything of its own; a
// reader that went away is a quiet end, any other failed write the frontend's failure.
void EndOutput(ListingOutput& out) {
    out.Flush();
    ThrowIfInterrupted();
    if (!out.Failure().empty()) throw FrontendError("cannot write to " + out.Name() + ": " + out.Failure());
    out.Complete();
}

// A console shows characters, and the agent's stream is binary (UTF-16 with its own separators): shown
// there it would be unreadable, and its bytes could reach the console as control sequences. It is
// refused before anything runs.
void RefuseRawToAConsole(const Options& options) {
    if (options.format != Format::Raw || options.output || !win::launcher::ConsoleTakesOnlyText()) return;
    throw FrontendError(
        "--format raw writes the agent's binary stream, which a console cannot show; write it "
        "to a file with --output FILE");
}

std::unique_ptr<ListingWriter> WriterFor(const Options& options, std::ostream& out) {
    switch (options.format) {
        case Format::Tree:
            return TreeWriter(out, options.appPools);
        case Format::Json:
            return JsonWriter(out);
        default:
            return TableWriter(out, options.appPools);
    }
}

// The bytes of the pipe need no decoding, so they go out as they come: a hosting server's stream is a
// hundred megabytes, which this process then never holds, and its reader works while the agent does.
int StreamRaw(const ChosenMachine& machine, const Options& options, win::launcher::AgentLaunch launch,
              ListingOutput& out) {
    if (!options.output) win::launcher::SetBinaryStandardOutput();
    bool wroteNothing = true;
    launch.onBytes = [&out, &wroteNothing](std::string_view bytes) {
        wroteNothing = wroteNothing && bytes.empty();
        out.WriteNow(bytes);
    };
    const win::launcher::AgentOutcome outcome = RunAgentUntilStopped(launch);
    EndOutput(out);
    win::launcher::WriteStandardError(AgentEndNote(outcome) +
                                      EmptyListingNote(machine, options, outcome, wroteNothing));
    return ExitCodeOf(outcome);
}

}  // namespace

int Run(const Options& options, ListingOutput& out) {
    RefuseRawToAConsole(options);
    const ChosenMachine machine = ChooseMachine(options);
    ThrowIfInterrupted();
    win::launcher::AgentLaunch launch = LaunchOn(machine, options);
    if (options.format == Format::Raw) return StreamRaw(machine, options, std::move(launch), out);
    const std::unique_ptr<ListingWriter> writer = WriterFor(options, out.Stream());
    DecodedListing listing(*writer);
    launch.onBytes = [&listing](std::string_view bytes) { listing.Take(bytes); };
    const win::launcher::AgentOutcome outcome = RunAgentUntilStopped(launch);
    const int exitCode = listing.Finish(outcome);
    EndOutput(out);
    win::launcher::WriteStandardError(listing.Notes(outcome) +
                                      EmptyListingNote(machine, options, outcome, listing.Empty()));
    return exitCode;
}

}  // namespace browse::frontend
