#include "msi/CarriedAgent.h"

#include <filesystem>
#include <stdexcept>

#include "platform/frontend/AgentChoice.h"

namespace browse::picker {

// The simulated machine's programs are the build's own: the tests put the lister beside the agent.
CarriedAgent::CarriedAgent(const std::string& listerPath)
    : path_((std::filesystem::path(listerPath).parent_path() / win::launcher::AgentFileName).string()) {
    if (!std::filesystem::exists(path_)) throw std::runtime_error("BrowseIisLister carries no agent: no " + path_);
}

}  // namespace browse::picker
