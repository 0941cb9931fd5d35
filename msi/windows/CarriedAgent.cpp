#include "msi/CarriedAgent.h"

#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/frontend/AgentChoice.h"
#include "platform/windows/SystemHeaders.h"

namespace browse::picker {
namespace {

// The resource names the lister's build gives the agents (msi/CMakeLists.txt).
constexpr wchar_t AgentResource[] = L"BROWSEAGENT";
constexpr wchar_t NativeAgentResource[] = L"BROWSEAGENTX64";

std::optional<std::string_view> Resource(const wchar_t* name) {
    const HRSRC found = ::FindResourceW(nullptr, name, MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (found == nullptr) return std::nullopt;
    const HGLOBAL loaded = ::LoadResource(nullptr, found);
    const DWORD size = ::SizeofResource(nullptr, found);
    const void* bytes = loaded != nullptr ? ::LockResource(loaded) : nullptr;
    if (bytes == nullptr || size == 0) return std::nullopt;
    return std::string_view(static_cast<const char*>(bytes), size);
}

// On 64-bit Windows a 32-bit lister writes out the 64-bit agent it carries; without one, the launcher
// refuses the 32-bit agent, saying why.
std::string_view AgentBytes() {
    if (win::launcher::ThirtyTwoBitOn64BitWindows())
        if (const std::optional<std::string_view> native = Resource(NativeAgentResource)) return *native;
    if (const std::optional<std::string_view> agent = Resource(AgentResource)) return *agent;
    throw std::runtime_error("BrowseIisLister carries no agent (no resource BROWSEAGENT)");
}

}  // namespace

CarriedAgent::CarriedAgent(const std::string&) {
    written_.emplace(AgentBytes(), win::launcher::AgentFileName, win::launcher::ProgramWriters::Administrators);
    path_ = written_->Path();
}

}  // namespace browse::picker
