#include "frontend/ThrowawayMachine.h"

#include <string>
#include <system_error>

#include "frontend/FrontendError.h"
#include "frontend/FrontendHost.h"
#include "platform/IisPaths.h"
#include "platform/PathText.h"

namespace browse::frontend {

const std::filesystem::path RegistryInMachine = "HKLM.reg";
const std::filesystem::path DriveCInMachine = "drive_c";
const std::filesystem::path ConfigInMachine =
    *win::InSimulatedMachine(win::IisConfigFileIn(win::SimulatedSystemFolder));

namespace {

namespace fs = std::filesystem;

constexpr char FolderPrefix[] = "browseagent-machine-";

// What the agent's probe looks for: IIS 10.0.
constexpr char RegistryExport[] =
    "Windows Registry Editor Version 5.00\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\InetStp]\n"
    "\"MajorVersion\"=dword:0000000a\n"
    "\"MinorVersion\"=dword:00000000\n"
    "\"SetupString\"=\"IIS 10.0\"\n"
    "\"VersionString\"=\"Version 10.0\"\n";

const fs::path InetsrvInMachine = *win::InSimulatedMachine(win::IisFolderIn(win::SimulatedSystemFolder));

// Files the frontend writes or copies are the user's alone, whatever the original allows them. The
// owner's write permission stays as it was: the stand-in of the registry reads from it whether the
// agent may open the IIS key for writing, as an elevated process may.
void MakePrivate(const fs::path& file, fs::perms owner = fs::perms::owner_read | fs::perms::owner_write) {
    std::error_code error;
    fs::permissions(file, owner | fs::perms::owner_read, error);
    if (error) throw FrontendError("cannot set the permissions of " + win::Utf8OfPath(file) + ": " + error.message());
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    try {
        win::launcher::WritePrivateFile(file, bytes);
    } catch (const std::runtime_error& error) {
        throw FrontendError(error.what());
    }
}

void CopyFile(const fs::path& from, const fs::path& to) {
    try {
        win::launcher::CopyToPrivateFile(from, to);
    } catch (const std::runtime_error& error) {
        throw FrontendError("cannot copy " + win::Utf8OfPath(from) + ": " + error.what());
    }
    std::error_code error;
    MakePrivate(to, fs::status(from, error).permissions() & fs::perms::owner_all);
}

// A hosting server's configuration runs to a hundred megabytes, which the agent reads once: the machine
// gets a hard link to the file where the file system allows one (the file keeps its own permissions),
// else a private copy.
void PlaceConfig(const fs::path& configFile, const fs::path& machine) {
    const fs::path target = machine / ConfigInMachine;
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error) throw FrontendError("cannot create " + win::Utf8OfPath(target.parent_path()) + ": " + error.message());
    const fs::path file = fs::canonical(configFile, error);
    if (!error) fs::create_hard_link(file, target, error);
    if (!error) return;
    CopyFile(configFile, target);
}

const char* KindOf(fs::file_type type) {
    switch (type) {
        case fs::file_type::fifo:
            return "a FIFO";
        case fs::file_type::socket:
            return "a socket";
        case fs::file_type::block:
        case fs::file_type::character:
            return "a device";
        default:
            return "not a regular file";
    }
}

std::string Bytes(std::uintmax_t count) {
    return std::to_string(count) + " bytes";
}

}  // namespace

void CheckConfigFile(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (status.type() == fs::file_type::not_found)
        throw FrontendError("no configuration file at " + win::Utf8OfPath(file));
    // A folder on the way that may not be entered, a loop of links: the system says which.
    if (error) throw FrontendError("cannot use " + win::Utf8OfPath(file) + ": " + error.message());
    if (fs::is_directory(status)) throw FrontendError(win::Utf8OfPath(file) + " is a folder, not a configuration file");
    if (!fs::is_regular_file(status))
        throw FrontendError(win::Utf8OfPath(file) + " is " + KindOf(status.type()) + ", not a configuration file");
    const std::uintmax_t size = fs::file_size(file, error);
    if (error) throw FrontendError("cannot read the size of " + win::Utf8OfPath(file) + ": " + error.message());
    if (size > MaxConfigBytes)
        throw FrontendError(win::Utf8OfPath(file) + " has " + Bytes(size) +
                            ", more than the 1 GiB a configuration may have");
    const std::string unreadable = win::launcher::ReadFailure(file);
    if (!unreadable.empty())
        throw FrontendError("cannot open " + win::Utf8OfPath(file) + " for reading: " + unreadable);
}

void RemoveAbandonedMachines() {
    win::launcher::RemoveAbandonedFolders(FolderPrefix);
}

ThrowawayMachine::ThrowawayMachine() try : folder_(FolderPrefix) {
} catch (const std::runtime_error& error) {
    throw FrontendError(std::string("cannot make a throwaway machine: ") + error.what());
}

std::unique_ptr<ThrowawayMachine> ThrowawayMachine::AroundConfig(const fs::path& configFile) {
    CheckConfigFile(configFile);
    std::unique_ptr<ThrowawayMachine> machine(new ThrowawayMachine());
    WriteFile(machine->Dir() / RegistryInMachine, RegistryExport);
    PlaceConfig(configFile, machine->Dir());
    return machine;
}

std::unique_ptr<ThrowawayMachine> ThrowawayMachine::CopyOf(const fs::path& original) {
    std::unique_ptr<ThrowawayMachine> machine(new ThrowawayMachine());
    std::error_code error;
    if (fs::exists(original / RegistryInMachine, error))
        CopyFile(original / RegistryInMachine, machine->Dir() / RegistryInMachine);
    if (fs::exists(original / ConfigInMachine, error)) {
        CheckConfigFile(original / ConfigInMachine);
        PlaceConfig(original / ConfigInMachine, machine->Dir());
    }
    // The probe looks for IIS's folder, which a machine can have without a configuration.
    if (fs::is_directory(original / InetsrvInMachine, error))
        fs::create_directories(machine->Dir() / InetsrvInMachine, error);
    return machine;
}

}  // namespace browse::frontend
