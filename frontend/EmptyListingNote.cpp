#include "frontend/EmptyListingNote.h"

#include "frontend/diagnosis/EmptyListing.h"

namespace browse::frontend {

std::string EmptyListingNote(const ChosenMachine& machine, const Options& options,
                             const win::launcher::AgentOutcome& outcome, bool wroteNothing) {
    if (!wroteNothing || outcome.endedAbnormally || outcome.exitCode != 0) return {};
    const auto kind = options.appPools ? diagnosis::ListingKind::AppPools : diagnosis::ListingKind::Sites;
    // A throwaway machine holds a copy of the user's file: the user's name for it is the one to say.
    const std::optional<std::string> why =
        diagnosis::WhyEmpty(machine.Dir(), kind, options.config.value_or(std::filesystem::path()));
    return why ? "frontend: nothing listed: " + *why + "\n" : std::string();
}

}  // namespace browse::frontend
