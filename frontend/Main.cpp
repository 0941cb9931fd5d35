// The reference FrontEnd: serves the pipe, starts BrowseAgent on a machine, decodes what it writes
// and shows it. Exits with the agent's code, 128 plus a signal that ended the agent or the frontend, or
// 2 for a failure of its own.
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "frontend/FrontendError.h"
#include "frontend/FrontendHost.h"
#include "frontend/Options.h"
#include "frontend/Output.h"
#include "frontend/Run.h"

namespace {

using browse::frontend::FrontendFailureExitCode;
using browse::frontend::SignalExitCode;

// Every failure of the frontend is one line, whatever the text it comes with.
void ReportFailure(const std::string& reason) {
    std::string line = reason;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    win::launcher::WriteStandardError("frontend: " + line + "\n");
}

int Stopped(int signal) {
    win::launcher::WriteStandardError("frontend: stopped by signal " + std::to_string(signal) + "\n");
    return SignalExitCode(signal);
}

int ShowHelp(const std::string& help, browse::frontend::ListingOutput& out) {
    out.Stream() << help;
    out.Flush();
    if (out.Failure().empty()) return 0;
    ReportFailure("cannot write to standard output: " + out.Failure());
    return FrontendFailureExitCode;
}

// The file of --output is opened before anything runs, so that a file that cannot be written is said at once.
int List(const browse::frontend::Options& options, browse::frontend::ListingOutput& standardOutput) {
    if (!options.output) return browse::frontend::Run(options, standardOutput);
    browse::frontend::ListingOutput file(*options.output, options.format != browse::frontend::Format::Raw);
    return browse::frontend::Run(options, file);
}

}  // namespace

int main(int argc, char** argv) {
    win::launcher::GuardStandardStreams();
    win::launcher::CatchInterrupts();
    // A reader of the output that goes away must not end the frontend before it has cleaned up.
    win::launcher::KeepRunningWhenOutputCloses();
    browse::frontend::ListingOutput out;
    try {
        std::string help;
        const std::vector<std::string> arguments = win::launcher::ArgumentsOf(argc, argv);
        std::vector<const char*> pointers;
        for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
        const auto options = browse::frontend::ParseOptions(static_cast<int>(pointers.size()), pointers.data(), help);
        if (!options) return ShowHelp(help, out);
        return List(*options, out);
    } catch (const browse::frontend::Interrupted& interrupted) {
        return Stopped(interrupted.signal);
    } catch (const std::bad_alloc&) {
        ReportFailure("Not enough memory to show the listing");
    } catch (const std::exception& failure) {
        // A signal breaks off what the frontend was doing; that is no failure of its own.
        if (const int signal = win::launcher::InterruptSignal()) return Stopped(signal);
        ReportFailure(failure.what());
    } catch (...) {
        ReportFailure("unexpected failure");
    }
    return FrontendFailureExitCode;
}
