#include "frontend/Options.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <map>
#include <string>

#include "frontend/FrontendError.h"
#include "platform/FrontendHost.h"

namespace browse::frontend {
namespace {

const std::map<std::string, Format> FormatNames = {
    {"table", Format::Table},
    {"tree", Format::Tree},
    {"json", Format::Json},
    {"raw", Format::Raw},
};

void Describe(CLI::App& app, Options& options, std::string& format) {
    // Where the agent lists the machine it runs on, these two are refused when the listing starts.
    const std::string onlyLinux = win::launcher::ListsMachineFolders() ? "" : " (Linux build only)";
    auto* machine = app.add_option("--machine", options.machine,
                                   "simulated machine folder to list (default: the demo machine)" + onlyLinux)
                        ->type_name("DIR");
    auto* config = app.add_option("--config", options.config,
                                  "list this applicationHost.config on a throwaway machine with IIS 10.0" + onlyLinux)
                       ->type_name("FILE");
    machine->excludes(config);
    app.add_flag("--apppools", options.appPools, "list the application pools instead of the web sites");
    app.add_option("--format", format, "table (default), tree, json or raw (the bytes of the pipe)")
        ->check(CLI::IsMember(FormatNames))
        ->type_name("FORMAT");
    app.add_option("--agent", options.agent, "the BrowseAgent program to start")->type_name("PATH");
}

// The build names the agent by its full path, or (where it ships beside the frontend) by its file name,
// which is then looked for in the frontend's own folder.
std::filesystem::path DefaultAgent() {
    const std::filesystem::path agent = BROWSEAGENT_DEFAULT_AGENT;
    if (agent.is_absolute()) return agent;
    return win::launcher::ProgramFolder() / agent;
}

}  // namespace

std::optional<Options> ParseOptions(int argc, const char* const* argv) {
    CLI::App app{"Lists the IIS web sites or application pools of a machine through BrowseAgent.", "frontend"};
    Options options;
    options.agent = DefaultAgent();
    std::string format = "table";
    Describe(app, options, format);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        throw FrontendError(error.what());
    }
    options.format = FormatNames.at(format);
    return options;
}

}  // namespace browse::frontend
