#include "support/TempMachine.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

namespace testsupport {
namespace {

constexpr char MachineVariable[] = "BROWSEAGENT_MACHINE";

std::filesystem::path FreshFolder() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "browseagent-%016llx", static_cast<unsigned long long>(random()));
        std::error_code error;
        if (std::filesystem::create_directory(base / name, error)) return base / name;
    }
    throw std::runtime_error("cannot create a temporary machine folder");
}

std::filesystem::path Nested(std::filesystem::path path, std::size_t minPathLength) {
    for (int level = 0; path.string().size() < minPathLength; ++level)
        path /= "a-rather-long-folder-name-for-a-deep-machine-" + std::to_string(level);
    std::filesystem::create_directories(path);
    return path;
}

}  // namespace

std::string IisRegistry(unsigned major, unsigned minor) {
    char values[160];
    std::snprintf(values, sizeof values, "\"MajorVersion\"=dword:%08x\r\n\"MinorVersion\"=dword:%08x\r\n", major,
                  minor);
    return std::string("Windows Registry Editor Version 5.00\r\n\r\n") +
           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\InetStp]\r\n" + values;
}

TempMachine::TempMachine(std::size_t minPathLength) : root_(FreshFolder()), path_(Nested(root_, minPathLength)) {}

TempMachine::~TempMachine() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path TempMachine::Write(const std::filesystem::path& relative, std::string_view bytes) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file;
}

std::filesystem::path TempMachine::WriteConfig(std::string_view bytes) const {
    return Write("drive_c/Windows/System32/inetsrv/config/applicationHost.config", bytes);
}

std::filesystem::path TempMachine::WriteRegistry(std::string_view bytes) const {
    return Write("HKLM.reg", bytes);
}

void TempMachine::InstallIis(unsigned major, unsigned minor) const {
    WriteRegistry(IisRegistry(major, minor));
    std::filesystem::create_directories(path_ / "drive_c/Windows/System32/inetsrv");
}

ScopedMachineVariable::ScopedMachineVariable(const std::optional<std::string>& dir) {
    if (const char* value = std::getenv(MachineVariable)) previous_ = value;
    if (dir)
        ::setenv(MachineVariable, dir->c_str(), 1);
    else
        ::unsetenv(MachineVariable);
}

ScopedMachineVariable::~ScopedMachineVariable() {
    if (previous_)
        ::setenv(MachineVariable, previous_->c_str(), 1);
    else
        ::unsetenv(MachineVariable);
}

}  // namespace testsupport
