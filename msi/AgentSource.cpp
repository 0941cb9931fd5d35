#include "msi/AgentSource.h"

#include <filesystem>

namespace browse::picker {
namespace {

// From UTF-16, so that a folder with any name is taken as it stands on either system.
std::string AgentInFolder(const std::u16string& folder) {
    const std::u8string path = (std::filesystem::path(folder) / kAgentFileName).u8string();
    return std::string(path.begin(), path.end());
}

}  // namespace

AgentProgram::AgentProgram(win::installer::Session& session) {
    const std::u16string folder = session.GetProperty(kAgentFolderProperty);
    if (!folder.empty()) {
        path_ = AgentInFolder(folder);
        return;
    }
    const std::optional<std::string> bytes = session.ReadBinary(kAgentBinaryName);
    if (!bytes) throw NoAgentError("no agent: BROWSEAGENT_PATH is empty and the package has no Binary row BrowseAgent");
    written_.emplace(*bytes, kAgentFileName);
    path_ = written_->Path();
}

}  // namespace browse::picker
