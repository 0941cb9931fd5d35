// What a run lists: the web sites (the agent's default) or the application pools ("/AppPools").
#pragma once

#include <string>
#include <vector>

namespace testsupport {

enum class ListingMode { Sites, AppPools };

inline std::vector<std::string> AgentArguments(ListingMode mode) {
    if (mode == ListingMode::AppPools) return {"/AppPools"};
    return {};
}

}  // namespace testsupport
