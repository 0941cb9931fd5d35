// A throwaway simulated machine for one test: a folder with HKLM.reg, the system folder and the IIS
// configuration, removed afterwards. Shared by the in-process tests and the end-to-end ones.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "support/TempMachine.h"

namespace iistest {

inline constexpr std::string_view RegistryHeader = "Windows Registry Editor Version 5.00\r\n\r\n";

using testsupport::IisRegistry;

// The shared throwaway machine, with the paths and steps the in-process and end-to-end tests name.
class TestMachine : public testsupport::TempMachine {
public:
    const std::filesystem::path& Dir() const { return Path(); }
    std::filesystem::path SystemFolder() const { return Path() / "drive_c" / "Windows" / "System32"; }
    std::filesystem::path ConfigFile() const {
        return SystemFolder() / "inetsrv" / "config" / "applicationHost.config";
    }

    void CreateInetsrv() const { std::filesystem::create_directories(SystemFolder() / "inetsrv"); }
    void CopyConfig(const std::filesystem::path& from) const {
        std::filesystem::create_directories(ConfigFile().parent_path());
        std::filesystem::copy_file(from, ConfigFile(), std::filesystem::copy_options::overwrite_existing);
    }
    // The registry may be read but not changed: the owner's write permission is taken away.
    void MakeRegistryReadOnly() const {
        std::filesystem::permissions(Path() / "HKLM.reg",
                                     std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                         std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove);
    }

    // IIS 10.0 with `xml` as its configuration.
    void InstallIis(std::string_view xml, unsigned major = 10, unsigned minor = 0) const {
        TempMachine::InstallIis(major, minor);
        WriteConfig(xml);
    }
};

// Points the platform stand-ins of this process at a machine for as long as it lives.
using UseMachine = testsupport::ScopedMachineVariable;

}  // namespace iistest
