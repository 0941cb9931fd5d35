#include "frontend/ThrowawayMachine.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <system_error>

#include "frontend/FrontendError.h"

namespace browse::frontend {
namespace {

namespace fs = std::filesystem;

// What the agent's probe looks for: IIS 10.0.
constexpr char RegistryExport[] =
    "Windows Registry Editor Version 5.00\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\InetStp]\n"
    "\"MajorVersion\"=dword:0000000a\n"
    "\"MinorVersion\"=dword:00000000\n"
    "\"SetupString\"=\"IIS 10.0\"\n"
    "\"VersionString\"=\"Version 10.0\"\n";

const fs::path ConfigInMachine = "drive_c/Windows/System32/inetsrv/config/applicationHost.config";

// A folder nobody else has: create_directory refuses one that exists, so a clash just draws again.
fs::path CreateUniqueFolder() {
    std::random_device entropy;
    std::mt19937_64 draw((static_cast<std::uint64_t>(entropy()) << 32) ^ entropy());
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::ostringstream name;
        name << "browseagent-machine-" << std::hex << draw();
        if (fs::create_directory(base / name.str())) return base / name.str();
    }
    throw FrontendError("cannot make a throwaway machine folder in " + base.string());
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw FrontendError("cannot write " + file.string());
}

// A hosting server's configuration runs to a hundred megabytes, which the agent reads once: the machine
// gets a hard link to the file where the file system allows one, else a copy made by the system. Anything
// but a regular file is read and written as it reads.
void PlaceConfig(const fs::path& configFile, const fs::path& target) {
    fs::create_directories(target.parent_path());
    std::error_code error;
    if (fs::is_regular_file(configFile, error)) {
        const fs::path file = fs::canonical(configFile, error);
        if (!error) fs::create_hard_link(file, target, error);
        if (!error) return;
        error.clear();
        if (fs::copy_file(configFile, target, error) && !error) return;
        fs::remove(target, error);
    }
    WriteFile(target, ReadConfigFile(configFile));
}

void Populate(const fs::path& dir, const fs::path& configFile) {
    const fs::path registry = dir / "HKLM.reg";
    WriteFile(registry, RegistryExport);
    // The probe wants the IIS key writable, which the stand-in reads from the owner's mode bits.
    fs::permissions(registry, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    PlaceConfig(configFile, dir / ConfigInMachine);
}

void RemoveQuietly(const fs::path& dir) {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

}  // namespace

// Anything but a regular file (a FIFO, a device) is opened once, when it is read into the machine.
void CheckConfigFile(const fs::path& file) {
    std::error_code error;
    if (!fs::exists(file, error)) throw FrontendError("no configuration file at " + file.string());
    if (fs::is_directory(file, error)) throw FrontendError(file.string() + " is a folder, not a configuration file");
    if (!fs::is_regular_file(file, error)) return;
    if (!std::ifstream(file, std::ios::binary)) throw FrontendError("cannot open " + file.string() + " for reading");
}

std::string ReadConfigFile(const fs::path& file) {
    std::error_code error;
    if (!fs::exists(file, error)) throw FrontendError("no configuration file at " + file.string());
    if (fs::is_directory(file, error)) throw FrontendError(file.string() + " is a folder, not a configuration file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw FrontendError("cannot open " + file.string() + " for reading");
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw FrontendError("cannot read " + file.string());
    return bytes;
}

ThrowawayMachine::ThrowawayMachine(const fs::path& configFile) : dir_(CreateUniqueFolder()) {
    try {
        Populate(dir_, configFile);
    } catch (...) {
        RemoveQuietly(dir_);
        throw;
    }
}

ThrowawayMachine::~ThrowawayMachine() {
    RemoveQuietly(dir_);
}

}  // namespace browse::frontend
