// A program written out from bytes (a package's Binary row) to be started once: a new folder of its own
// in the user's temporary folder, which no other program has written to, and which goes with the object.
#pragma once

#include <string>
#include <string_view>

namespace win::launcher {

// Who may change the program once it is written.
enum class ProgramWriters {
    ThisUser,  // the user's temporary folder
    // Administrators and the system alone, for a program an elevated process starts: on Windows a folder
    // in the system's temporary folder (%SystemRoot%\Temp) that no other user may enter, where the user's
    // own programs, which are not elevated, cannot swap it. Only an elevated process may make it.
    Administrators,
};

class TemporaryProgram {
public:
    // Writes `bytes` to a file named `fileName` in a new private folder, executable by its owner. Raises
    // std::runtime_error with a one-line reason when it cannot.
    TemporaryProgram(std::string_view bytes, std::string_view fileName,
                     ProgramWriters writers = ProgramWriters::ThisUser);
    TemporaryProgram(const TemporaryProgram&) = delete;
    TemporaryProgram& operator=(const TemporaryProgram&) = delete;
    // Removes the file and its folder. A file the system still holds (a program that has just ended
    // can keep its image locked for a moment) is tried again for a while, then left for the system to
    // remove at the next start.
    ~TemporaryProgram();

    // The program's path, UTF-8.
    const std::string& Path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};

}  // namespace win::launcher
