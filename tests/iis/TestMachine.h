// A throwaway simulated machine for one test: a folder with HKLM.reg, the system folder and the IIS
// configuration, removed afterwards. Shared by the in-process tests and the end-to-end ones.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "support/TempMachine.h"

namespace iistest {

inline constexpr std::string_view RegistryHeader = "Windows Registry Editor Version 5.00\r\n\r\n";

// An export of the IIS key with the two version values as DWORDs.
inline std::string IisRegistry(unsigned major, unsigned minor) {
    char values[128];
    std::snprintf(values, sizeof values, "\"MajorVersion\"=dword:%08x\r\n\"MinorVersion\"=dword:%08x\r\n", major,
                  minor);
    return std::string(RegistryHeader) + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\InetStp]\r\n" + values;
}

class TestMachine {
public:
    TestMachine() {
        std::random_device random;
        dir_ = std::filesystem::temp_directory_path() /
               ("browseagent-iis-" + std::to_string(random()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(dir_);
    }
    TestMachine(const TestMachine&) = delete;
    TestMachine& operator=(const TestMachine&) = delete;
    ~TestMachine() {
        std::error_code ignored;
        std::filesystem::permissions(dir_ / "HKLM.reg", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }

    const std::filesystem::path& Dir() const { return dir_; }
    std::filesystem::path SystemFolder() const { return dir_ / "drive_c" / "Windows" / "System32"; }
    std::filesystem::path ConfigFile() const {
        return SystemFolder() / "inetsrv" / "config" / "applicationHost.config";
    }

    void WriteRegistry(std::string_view text) const { Write(dir_ / "HKLM.reg", text); }
    void CreateInetsrv() const { std::filesystem::create_directories(SystemFolder() / "inetsrv"); }
    void WriteConfig(std::string_view xml) const { Write(ConfigFile(), xml); }
    void CopyConfig(const std::filesystem::path& from) const {
        std::filesystem::create_directories(ConfigFile().parent_path());
        std::filesystem::copy_file(from, ConfigFile(), std::filesystem::copy_options::overwrite_existing);
    }
    // The registry may be read but not changed: the owner's write permission is taken away.
    void MakeRegistryReadOnly() const {
        std::filesystem::permissions(dir_ / "HKLM.reg",
                                     std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                         std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove);
    }

    // IIS 10.0 with `xml` as its configuration.
    void InstallIis(std::string_view xml, unsigned major = 10, unsigned minor = 0) const {
        WriteRegistry(IisRegistry(major, minor));
        CreateInetsrv();
        WriteConfig(xml);
    }

private:
    static void Write(const std::filesystem::path& file, std::string_view bytes) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    std::filesystem::path dir_;
};

// Points the platform stand-ins of this process at a machine for as long as it lives.
using UseMachine = testsupport::ScopedMachineVariable;

}  // namespace iistest
