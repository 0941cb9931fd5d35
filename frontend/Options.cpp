#include "frontend/Options.h"

#include <CLI/CLI.hpp>

#include <map>
#include <string>

#include "frontend/Defaults.h"
#include "frontend/FrontendError.h"
#include "platform/frontend/FrontendHost.h"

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
  1      the agent did not run: another agent was running, or it could not open the pipe
  2      the frontend failed: bad arguments, a file or folder it cannot use, a busy machine, a stream
         that does not decode, output it cannot write; the reason is one line on stderr
  128+N  the agent, or the frontend itself, was ended by signal N (Linux)

Example:
  frontend --config /path/to/applicationHost.config --format tree
)";

constexpr double MaxWaitSeconds = 24 * 60 * 60;

struct Choices {
    std::string format = "table";
    double waitSeconds = DefaultWaitSeconds;
};

void Describe(CLI::App& app, Options& options, Choices& choices) {
    // Where the agent lists the machine it runs on, these two are refused when the listing starts.
    const std::string onlyLinux = win::launcher::ListsMachineFolders() ? "" : " (Linux build only)";
    auto* machine =
        app.add_option("--machine", options.machine,
                       "the simulated machine folder to list (a folder holding HKLM.reg or drive_c/); default: the "
                       "demo machine, " +
                           DemoMachine().string() + onlyLinux)
            ->type_name("DIR");
    auto* config = app.add_option("--config", options.config,
                                  "list this applicationHost.config (a regular file of at most 1 GiB) on a "
                                  "throwaway machine with IIS 10.0" +
                                      onlyLinux)
                       ->type_name("FILE");
    machine->excludes(config);
    app.add_flag("--apppools", options.appPools,
                 "list the application pools instead of the web sites; default: the web sites");
    app.add_option("--format", choices.format,
                   "table (for people), tree (sites with their applications nested), json (for programs) or raw "
                   "(the bytes of the pipe); default: table")
        ->check(CLI::IsMember(FormatNames))
        ->type_name("FORMAT");
    app.add_option("--agent", options.agent, "the BrowseAgent program to start; default: " + options.agent.string())
        ->type_name("PATH");
    app.add_option("--wait", choices.waitSeconds,
                   "how long to wait while another frontend lists the same machine before giving up with "
                   "\"machine busy\"; default: " +
                       std::to_string(static_cast<int>(DefaultWaitSeconds)))
        ->check(CLI::Range(0.0, MaxWaitSeconds))
        ->type_name("SECONDS");
    app.set_version_flag("--version", std::string("frontend (BrowseAgent) ") + BROWSEAGENT_VERSION,
                         "print the version of BrowseAgent and exit");
    app.footer(Footer);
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
        help = app.help();
        return std::nullopt;
    } catch (const CLI::CallForVersion& version) {
        help = std::string(version.what()) + "\n";
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        throw FrontendError(std::string(error.what()) + "; run frontend --help");
    }
    options.format = FormatNames.at(choices.format);
    options.wait = std::chrono::milliseconds(static_cast<long long>(choices.waitSeconds * 1000));
    return options;
}

}  // namespace browse::frontend
