#include "platform/frontend/posix/TemporaryFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace win::posix {
namespace {

constexpr char Variable[] = "TMPDIR";
constexpr char SystemDefault[] = "/tmp";

const char* VariableValue() {
    const char* value = std::getenv(Variable);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

std::filesystem::path TemporaryFolder() {
    const char* value = VariableValue();
    return value != nullptr ? value : SystemDefault;
}

std::string TemporaryFolderName() {
    const char* value = VariableValue();
    if (value != nullptr) return std::string(Variable) + "=" + value;
    return std::string(SystemDefault) + " (" + Variable + " is not set)";
}

std::filesystem::path UsableTemporaryFolder() {
    const std::filesystem::path folder = TemporaryFolder();
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        throw std::runtime_error("no temporary folder at " + TemporaryFolderName() + ": " + std::strerror(errno));
    if (!S_ISDIR(info.st_mode))
        throw std::runtime_error("the temporary folder " + TemporaryFolderName() + " is not a folder");
    return folder;
}

}  // namespace win::posix
