// Why a listing came out empty: the one diagnosis that every FrontEnd of this project gives (the frontend
// tool on stderr, the MSI picker in its error property). The agent says nothing itself, so the FrontEnd
// looks where the agent looked, in the order it looks there, and names the first thing that stopped it:
// IIS missing from the machine or from its registry, an agent that is not elevated, a configuration file
// that cannot be read or is not well-formed XML (with the file, the line and the reason, as the
// configuration system reports it), or a configuration that holds none of the items asked for.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace browse::diagnosis {

enum class ListingKind { Sites, AppPools };

// How the agent that listed ran, beside the process that asks why.
enum class AgentRights {
    AsThisProcess,
    // Elevated, through the consent prompt, where this process is not: the steps that take an
    // administrator's rights (the IIS key opened for writing, the configuration file read) cannot be
    // retraced here, and what they would find is not said.
    ElevatedApart,
};

// One line (UTF-8, no line end) naming the cause, or none when nothing explains the empty listing.
// `machine` is the simulated machine folder the agent listed (POSIX); empty, the machine this program
// runs on (Windows). `shownConfig`, when given, is the name to say for the machine's configuration file
// (the user's file that a throwaway machine holds a copy of). Never raises.
std::optional<std::string> WhyEmpty(const std::filesystem::path& machine, ListingKind kind,
                                    const std::filesystem::path& shownConfig = {},
                                    AgentRights rights = AgentRights::AsThisProcess);

}  // namespace browse::diagnosis
