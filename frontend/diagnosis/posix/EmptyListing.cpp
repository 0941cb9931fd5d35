// The diagnosis on a simulated machine: the agent's own probe asks the stand-ins about the machine, as the
// agent asked them, and the configuration is read by the same configuration host the agent reads it with.
// Where the probe stopped, the simulated machine's files say why in their own terms.
#include "frontend/diagnosis/EmptyListing.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "confighost/ConfigHost.h"
#include "frontend/diagnosis/NoIis.h"
#include "frontend/diagnosis/SectionCause.h"
#include "iis/IisProbe.h"
#include "platform/Holders.h"
#include "platform/IisPaths.h"
#include "platform/Ole32.h"
#include "platform/Utf.h"
#include "platform/posix/Machine.h"
#include "platform/posix/RegistryExport.h"

namespace browse::diagnosis {
namespace {

namespace fs = std::filesystem;

std::string Reason(int error) {
    return std::error_code(error, std::generic_category()).message();
}

std::string NoIisFolder(const IisProbeFinding& finding) {
    const std::string windowsFolder = win::Utf16ToUtf8(finding.iisFolder);
    const std::optional<fs::path> folder = win::posix::MapWindowsPath(finding.iisFolder);
    if (!folder) return "no IIS on this machine: no folder " + windowsFolder;
    std::error_code error;
    const fs::file_status status = fs::status(*folder, error);
    const std::string why = status.type() == fs::file_type::not_found ? Reason(ENOENT) : error.message();
    return "no IIS on this machine: no folder " + windowsFolder + " (" + folder->string() + ": " + why + ")";
}

// Owner's write permission is what the simulated registry takes for the right to open a key for writing,
// which the agent asks for to learn that it runs elevated.
std::string NotElevated(const fs::path& registry) {
    std::error_code error;
    const fs::perms permissions = fs::status(registry, error).permissions();
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(permissions & fs::perms::mask));
    return "the agent runs as not elevated: the simulated machine grants it the IIS registry key for writing only "
           "while " +
           registry.string() + " is writable by its owner, and its mode is " + mode +
           " (even for root); make it writable with: chmod u+w " + registry.string();
}

// Why the simulated registry has no IIS key: the file cannot be read, is no registry export, or lacks it.
std::string NoIisKey(const fs::path& registry) {
    errno = 0;
    std::ifstream in(registry, std::ios::binary);
    if (!in) return NoIisInTheRegistry() + registry.string() + ": " + Reason(errno != 0 ? errno : EIO);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<win::posix::RegistryExport> parsed = win::posix::RegistryExport::Parse(bytes);
    if (!parsed) return NoIisInTheRegistry() + registry.string() + " is not a registry export";
    return NoIisInTheRegistry() + registry.string() + " has no key " + InetStpKeyName;
}

std::optional<std::string> ProbeCause(const fs::path& machine, AgentRights rights) {
    const IisProbeFinding finding = ProbeIis();
    if (!finding.iisFolderFound) return NoIisFolder(finding);
    const fs::path registry = machine / "HKLM.reg";
    if (finding.keyOpened == static_cast<win::LSTATUS>(win::ERROR_ACCESS_DENIED)) {
        if (rights == AgentRights::ElevatedApart) return std::nullopt;
        return NotElevated(registry);
    }
    if (finding.keyOpened != static_cast<win::LSTATUS>(win::ERROR_SUCCESS)) return NoIisKey(registry);
    if (finding.Browsable()) return std::nullopt;
    if (!finding.majorVersion) return NoIisInTheRegistry() + InetStpKeyName + " has no MajorVersion";
    return NoIisInTheRegistry() + InetStpKeyName + " says MajorVersion " + std::to_string(*finding.majorVersion);
}

std::optional<std::string> ConfigurationCause(ListingKind kind, const fs::path& shownConfig) {
    const std::optional<fs::path> config = win::posix::MapWindowsPath(win::IisConfigFileIn(win::SimulatedSystemFolder));
    if (!config) return std::nullopt;
    win::ComPtr<win::IAppHostAdminManager> manager;
    if (win::FAILED(confighost::CreateAdminManager(*config, win::IID_IAppHostAdminManager, manager.PutVoid())))
        return std::nullopt;
    return SectionCause(*manager.Get(), kind, shownConfig.string());
}

}  // namespace

std::optional<std::string> WhyEmpty(const fs::path& machine, ListingKind kind, const fs::path& shownConfig,
                                    AgentRights rights) {
    try {
        const win::posix::MachineScope scope(machine);
        if (std::optional<std::string> why = ProbeCause(machine, rights)) return why;
        // On Windows the configuration file is readable by administrators only.
        if (rights == AgentRights::ElevatedApart) return std::nullopt;
        return ConfigurationCause(kind, shownConfig);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace browse::diagnosis
