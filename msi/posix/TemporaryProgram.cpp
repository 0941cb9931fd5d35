#include "msi/TemporaryProgram.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/frontend/posix/TemporaryFolder.h"

namespace win::launcher {
namespace {

std::runtime_error Failure(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

// mkdtemp makes the folder with mode 0700: no other user can put or change a file in it.
std::string MakePrivateFolder() {
    std::string pattern = (posix::UsableTemporaryFolder() / "BrowseAgent-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw Failure("cannot make a folder in the temporary folder " + posix::TemporaryFolderName());
    return pattern;
}

void WriteAll(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) throw Failure("cannot write the program");
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void WriteProgram(const std::string& path, std::string_view bytes) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
    if (file < 0) throw Failure("cannot create " + path);
    try {
        WriteAll(file, bytes);
    } catch (...) {
        ::close(file);
        throw;
    }
    if (::close(file) != 0) throw Failure("cannot write " + path);
}

}  // namespace

// The simulated machine has one user, who is its administrator: a folder of mode 0700 is theirs alone.
TemporaryProgram::TemporaryProgram(std::string_view bytes, std::string_view fileName, ProgramWriters)
    : folder_(MakePrivateFolder()), path_(folder_ + "/" + std::string(fileName)) {
    try {
        WriteProgram(path_, bytes);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        throw;
    }
}

// A running program's file can go at once here.
TemporaryProgram::~TemporaryProgram() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace win::launcher
