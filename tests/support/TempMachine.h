// A throwaway simulated machine for a test: a fresh folder that is removed with the object, with helpers
// to put the usual files in their places, and a scope that points BROWSEAGENT_MACHINE at a folder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace testsupport {

// HKEY_LOCAL_MACHINE's export with the IIS key and its two version values as DWORDs.
std::string IisRegistry(unsigned major, unsigned minor);

class TempMachine {
public:
    // A new, empty machine folder. With `minPathLength`, the folder is nested until its path is at
    // least that long (for paths longer than a socket address can carry, for instance).
    explicit TempMachine(std::size_t minPathLength = 0);
    TempMachine(const TempMachine&) = delete;
    TempMachine& operator=(const TempMachine&) = delete;
    ~TempMachine();

    const std::filesystem::path& Path() const { return path_; }
    std::string Dir() const { return path_.string(); }

    // Writes `bytes` to a file below the machine folder, creating the folders on the way.
    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view bytes) const;
    // The IIS configuration file, C:\Windows\System32\inetsrv\config\applicationHost.config.
    std::filesystem::path WriteConfig(std::string_view bytes) const;
    // HKEY_LOCAL_MACHINE as a registry export file.
    std::filesystem::path WriteRegistry(std::string_view bytes) const;
    // An installed IIS of this version: its registry values and its inetsrv folder.
    void InstallIis(unsigned major, unsigned minor) const;

private:
    std::filesystem::path root_;  // what the destructor removes
    std::filesystem::path path_;
};

// Sets BROWSEAGENT_MACHINE to `dir` (unsets it for nullopt) and restores the previous value when it goes.
class ScopedMachineVariable {
public:
    explicit ScopedMachineVariable(const std::optional<std::string>& dir);
    ScopedMachineVariable(const ScopedMachineVariable&) = delete;
    ScopedMachineVariable& operator=(const ScopedMachineVariable&) = delete;
    ~ScopedMachineVariable();

private:
    std::optional<std::string> previous_;
};

}  // namespace testsupport
