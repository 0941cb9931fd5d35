// The diagnosis on a simulated machine: the folders and files the agent's stand-ins read, looked at as
// they read them, and the configuration read by the same configuration host the agent reads it with.
#include "frontend/diagnosis/EmptyListing.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "confighost/ConfigHost.h"
#include "frontend/diagnosis/SectionCause.h"
#include "platform/Holders.h"
#include "platform/Ole32.h"
#include "platform/posix/RegistryExport.h"

namespace browse::diagnosis {
namespace {

namespace fs = std::filesystem;

constexpr char InetStpKey[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\InetStp";
constexpr char NoIis[] = "no IIS 7 or later in the registry: ";

std::string Reason(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// The agent finds IIS installed only where the system folder holds inetsrv.
std::optional<std::string> NoIisFolder(const fs::path& machine) {
    const fs::path folder = machine / "drive_c" / "Windows" / "System32" / "inetsrv";
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (fs::is_directory(status)) return std::nullopt;
    const std::string why = status.type() == fs::file_type::not_found ? Reason(ENOENT)
                            : error                                   ? error.message()
                                                                      : Reason(ENOTDIR);
    return "no IIS on this machine: no folder C:\\Windows\\System32\\inetsrv (" + folder.string() + ": " + why + ")";
}

// Owner's write permission is what the simulated registry takes for the right to open a key for writing,
// which the agent asks for to learn that it runs elevated.
std::optional<std::string> NotElevated(const fs::path& registry) {
    std::error_code error;
    const fs::perms permissions = fs::status(registry, error).permissions();
    if (error || (permissions & fs::perms::owner_write) != fs::perms::none) return std::nullopt;
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(permissions & fs::perms::mask));
    return "the agent runs as not elevated: the simulated machine grants it the IIS registry key for writing only "
           "while " +
           registry.string() + " is writable by its owner, and its mode is " + mode +
           " (even for root); make it writable with: chmod u+w " + registry.string();
}

std::optional<std::string> MajorVersionBelow7(const win::posix::RegistryValues& key) {
    const auto found = key.find(win::posix::FoldRegistryName(u"MajorVersion"));
    // The agent reads four bytes at most, whatever the value's type; a longer value counts as missing.
    if (found == key.end() || found->second.data.size() > 4)
        return std::string(NoIis) + InetStpKey + " has no MajorVersion";
    std::uint32_t major = 0;
    for (std::size_t i = 0; i < found->second.data.size(); ++i)
        major |= std::uint32_t{found->second.data[i]} << (8 * i);
    if (major >= 7 && major < 0x80000000u) return std::nullopt;
    return std::string(NoIis) + InetStpKey + " says MajorVersion " + std::to_string(static_cast<std::int32_t>(major));
}

std::optional<std::string> RegistryCause(const fs::path& machine) {
    const fs::path registry = machine / "HKLM.reg";
    errno = 0;
    std::ifstream in(registry, std::ios::binary);
    if (!in) return NoIis + registry.string() + ": " + Reason(errno != 0 ? errno : EIO);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<win::posix::RegistryExport> parsed = win::posix::RegistryExport::Parse(bytes);
    if (!parsed) return NoIis + registry.string() + " is not a registry export";
    const win::posix::RegistryValues* key = parsed->FindKey(u"SOFTWARE\\Microsoft\\InetStp");
    if (key == nullptr) return NoIis + registry.string() + " has no key " + InetStpKey;
    if (std::optional<std::string> why = NotElevated(registry)) return why;
    return MajorVersionBelow7(*key);
}

std::optional<std::string> ConfigurationCause(const fs::path& machine, ListingKind kind, const fs::path& shownConfig) {
    const fs::path config =
        machine / "drive_c" / "Windows" / "System32" / "inetsrv" / "config" / "applicationHost.config";
    win::ComPtr<win::IAppHostAdminManager> manager;
    if (win::FAILED(confighost::CreateAdminManager(config, win::IID_IAppHostAdminManager, manager.PutVoid())))
        return std::nullopt;
    return SectionCause(*manager.Get(), kind, shownConfig.string());
}

}  // namespace

std::optional<std::string> WhyEmpty(const fs::path& machine, ListingKind kind, const fs::path& shownConfig) {
    try {
        if (std::optional<std::string> why = NoIisFolder(machine)) return why;
        if (std::optional<std::string> why = RegistryCause(machine)) return why;
        return ConfigurationCause(machine, kind, shownConfig);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace browse::diagnosis
