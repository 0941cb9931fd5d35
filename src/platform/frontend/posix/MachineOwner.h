// What a FrontEnd makes inside a simulated machine folder (the pipes folder, its lock, the objects folder
// of the agent's event) belongs to the folder's owner, even when root makes it: a run as root on a user's
// machine must not leave that user with files they cannot use or remove.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace win::posix {

// Gives the file open as `descriptor` (named `path`, for the message) to the owner of `machineDir` when
// this process runs as root, the file is root's and the machine is another user's. Raises
// std::runtime_error with the system's reason when it cannot.
void GiveToMachineOwner(int descriptor, const std::filesystem::path& path, const std::filesystem::path& machineDir);

// "user NAME (uid N)", or "uid N" for a user without a name.
std::string DescribeUser(uid_t uid);

}  // namespace win::posix
