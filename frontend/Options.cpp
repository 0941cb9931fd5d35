#include "frontend/Options.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "frontend/Defaults.h"
#include "frontend/FrontendError.h"
#include "frontend/FrontendHost.h"
#include "frontend/HelpFormatter.h"
#include "platform/PathText.h"

namespace browse::frontend {
namespace {

const std::map<std::string, Format> FormatNames = {
    {"table", Format::Table},
    {"tree", Format::Tree},
    {"json", Format::Json},
    {"raw", Format::Raw},
};

constexpr char Footer[] = R"(
Exit codes:
  0      the agent ran (an empty listing included)
  1      the agent exited with 1 after it had connected to the pipe
  2      the frontend failed: bad arguments, a file or folder it cannot use, a
         busy machine, an agent that never connected, a stream that does not
         decode, output it cannot write; the reason is one line on stderr
  128+N  the agent, or the frontend itself, was ended by signal N (Linux); on
         Windows the frontend stopped by Ctrl+C (130), Ctrl+Break (149) or
         its console closed (129), each said in one line

Example:
  frontend --config /path/to/applicationHost.config --format tree
)";

constexpr double MaxWaitSeconds = 24 * 60 * 60;

// A number of seconds the frontend can wait: nan would never compare, and inf or a negative time would
// give up at once.
std::string CheckWaitSeconds(const std::string& text) {
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(seconds) || seconds < 0 ||
        seconds > MaxWaitSeconds)
        return "takes a number of seconds from 0 to " + std::to_string(static_cast<int>(MaxWaitSeconds)) + ", not " +
               text;
    return "";
}

// What the command line gives, as it gives it; its paths are UTF-8 (ArgumentsOf), which a path takes as
// such only through PathOfUtf8.
struct Choices {
    std::string format = "table";
    double waitSeconds = DefaultWaitSeconds;
    std::optional<std::string> machine;
    std::optional<std::string> config;
    std::optional<std::string> agent;
    std::optional<std::string> output;
};

std::optional<std::filesystem::path> PathOf(const std::optional<std::string>& utf8) {
    if (!utf8) return std::nullopt;
    return win::PathOfUtf8(*utf8);
}

// An empty path would name the current folder, or nothing, depending on who reads it.
const CLI::Validator NonEmptyPath(
    [](const std::string& text) { return text.empty() ? std::string("the path is empty") : std::string(); }, "");

void Describe(CLI::App& app, Options& options, Choices& choices) {
    // Where the agent lists the machine it runs on, these two are refused when the listing starts.
    const std::string onlyLinux = win::launcher::ListsMachineFolders() ? "" : " (Linux build only)";
    auto* machine =
        app.add_option("--machine", choices.machine,
                       "the simulated machine folder to list (a folder holding HKLM.reg or drive_c/); default: the "
                       "demo machine, " +
                           win::Utf8OfPath(DemoMachine()) + onlyLinux)
            ->check(NonEmptyPath)
            ->type_name("DIR");
    auto* config = app.add_option("--config", choices.config,
                                  "list this applicationHost.config (a regular file of at most 1 GiB) on a "
                                  "throwaway machine with IIS 10.0" +
                                      onlyLinux)
                       ->check(NonEmptyPath)
                       ->type_name("FILE");
    machine->excludes(config);
    app.add_flag("--apppools", options.appPools,
                 "list the application pools instead of the web sites; default: the web sites");
    app.add_option("--format", choices.format,
                   "table (for people), tree (sites with their applications nested), json (for programs) or raw "
                   "(the bytes of the pipe); default: table")
        ->check(CLI::IsMember(FormatNames))
        ->type_name("FORMAT");
    app.add_option("--agent", choices.agent,
                   "the BrowseAgent program to start; default: " + win::Utf8OfPath(options.agent))
        ->check(NonEmptyPath)
        ->type_name("PATH");
    app.add_option("--wait", choices.waitSeconds,
                   "how long to wait while the machine is busy (another frontend lists it, or an agent started "
                   "earlier still runs) before giving up with \"machine busy\"; default: " +
                       std::to_string(static_cast<int>(DefaultWaitSeconds)))
        ->check(CLI::Validator(CheckWaitSeconds, ""))
        ->type_name("SECONDS");
    app.add_option("--output", choices.output,
                   "write the listing to FILE instead of standard output, in any format (raw included) and with "
                   "no shell between (which may change its bytes); FILE is replaced once the listing is "
                   "complete, and stays as it was when the run fails or is stopped")
        ->check(NonEmptyPath)
        ->type_name("FILE");
    app.set_version_flag("--version", std::string("frontend (BrowseAgent) ") + BROWSEAGENT_VERSION,
                         "print the version of BrowseAgent and exit");
    app.footer(Footer);
    app.formatter(std::make_shared<HelpFormatter>());
}

// CLI11 answers --help and --version before it looks at the rest of the command line; what it could not
// take there is refused as it is anywhere else.
void RefuseExtras(const CLI::App& app) {
    if (!app.remaining().empty())
        throw FrontendError(std::string(CLI::ExtrasError(app.remaining()).what()) + "; run frontend --help");
}

}  // namespace

std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& help) {
    CLI::App app{"Lists the IIS web sites or application pools of a machine through BrowseAgent.", "frontend"};
    Options options;
    options.agent = DefaultAgent();
    Choices choices;
    Describe(app, options, choices);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        RefuseExtras(app);
        help = app.help();
        return std::nullopt;
    } catch (const CLI::CallForVersion& version) {
        RefuseExtras(app);
        help = std::string(version.what()) + "\n";
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        throw FrontendError(std::string(error.what()) + "; run frontend --help");
    }
    options.machine = PathOf(choices.machine);
    options.config = PathOf(choices.config);
    options.output = PathOf(choices.output);
    if (choices.agent) options.agent = win::PathOfUtf8(*choices.agent);
    options.format = FormatNames.at(choices.format);
    options.wait = std::chrono::milliseconds(static_cast<long long>(choices.waitSeconds * 1000));
    return options;
}

}  // namespace browse::frontend
