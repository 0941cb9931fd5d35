#include "platform/frontend/posix/MachineOwner.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace win::posix {

void GiveToMachineOwner(int descriptor, const std::filesystem::path& path, const std::filesystem::path& machineDir) {
    if (::geteuid() != 0) return;
    struct stat machine {};
    struct stat file {};
    if (::stat(machineDir.c_str(), &machine) != 0 || machine.st_uid == 0) return;
    if (::fstat(descriptor, &file) != 0 || file.st_uid != 0) return;
    if (::fchown(descriptor, machine.st_uid, machine.st_gid) != 0)
        throw std::runtime_error("cannot give " + path.string() + " to the owner of " + machineDir.string() + ": " +
                                 std::strerror(errno));
}

std::string DescribeUser(uid_t uid) {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    const std::string number = "uid " + std::to_string(uid);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return number;
    return "user " + std::string(found->pw_name) + " (" + number + ")";
}

}  // namespace win::posix
