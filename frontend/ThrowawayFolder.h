// A fresh folder under the system's temporary folder for the life of one process. Only this user may
// enter it, and it names its maker in a file (ThrowawayOwnerFile) that the maker holds locked while it
// lives, so that a later process can tell a folder whose maker was ended by a signal nothing can catch
// from one in use, and remove it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace win::launcher {

inline constexpr char ThrowawayOwnerFile[] = "owner.pid";

class ThrowawayFolder {
public:
    // A folder named `prefix` and random characters. Raises std::runtime_error with a one-line reason;
    // nothing is left behind then.
    explicit ThrowawayFolder(const std::string& prefix);
    ThrowawayFolder(const ThrowawayFolder&) = delete;
    ThrowawayFolder& operator=(const ThrowawayFolder&) = delete;
    // Removes the folder with everything in it.
    ~ThrowawayFolder();

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    int ownerLock_ = -1;
};

// Writes `bytes` to `file`, a new file only this user may read and write. Raises std::runtime_error with a
// one-line reason, the system's among it (a full disk says so); a file begun is removed then.
void WritePrivateFile(const std::filesystem::path& file, std::string_view bytes);

// Copies `from` to `to`, a new file only this user may read and write, as WritePrivateFile writes it.
void CopyToPrivateFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes the folders of the temporary folder whose names start with `prefix`, that belong to this user
// and whose maker is gone; returns how many it removed.
std::size_t RemoveAbandonedFolders(const std::string& prefix);

}  // namespace win::launcher
