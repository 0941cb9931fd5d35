// The file --output names, written beside it under a new name and put in its place once the listing is
// complete, so that a run that fails leaves the earlier file as it was. An earlier file is replaced as
// ReplaceFileW replaces it: the new one takes over its attributes and its access control list, as a
// file written in place would have kept them.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <string>

#include "frontend/FrontendHost.h"
#include "frontend/windows/SystemText.h"
#include "platform/PathText.h"
#include "platform/windows/SystemHeaders.h"

namespace win::launcher {
namespace {

namespace fs = std::filesystem;

// Enough to step past the new files of earlier runs that were ended outright.
constexpr int NameAttempts = 100;

[[noreturn]] void Refuse(const fs::path& file, const std::string& reason) {
    throw std::runtime_error("cannot write to " + win::Utf8OfPath(file) + ": " + reason);
}

// A device (NUL, CON, a serial port) or a pipe, which the listing is written to in place.
bool IsDevice(const fs::path& file) {
    const HANDLE opened = ::CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return false;
    const bool device = ::GetFileType(opened) != FILE_TYPE_DISK;
    ::CloseHandle(opened);
    return device;
}

bool IsFolder(const fs::path& file) {
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Exists(const fs::path& file) {
    return ::GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A name beside the file that nothing has.
int CreateBeside(const fs::path& place, int mode, fs::path& created) {
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        std::wstring suffix = L"." + std::to_wstring(::GetCurrentProcessId());
        if (attempt > 0) suffix += L"-" + std::to_wstring(attempt);
        created = place;
        created += suffix + L".partial";
        const int opened =
            ::_wopen(created.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_NOINHERIT | mode, _S_IREAD | _S_IWRITE);
        if (opened >= 0 || errno != EEXIST) return opened;
    }
    return -1;
}

}  // namespace

OutputFile::OutputFile(const fs::path& file, bool text) : named_(file), place_(file) {
    if (IsFolder(file)) Refuse(file, "it is a folder");
    const int mode = text ? _O_TEXT : _O_BINARY;
    if (IsDevice(file)) {
        descriptor_ = ::_wopen(file.c_str(), _O_WRONLY | _O_NOINHERIT | mode);
        if (descriptor_ < 0) Refuse(file, std::strerror(errno));
        return;
    }
    descriptor_ = CreateBeside(place_, mode, written_);
    if (descriptor_ < 0) Refuse(file, std::strerror(errno));
}

OutputFile::~OutputFile() {
    Close();
    if (!written_.empty()) ::DeleteFileW(written_.c_str());
}

void OutputFile::Close() {
    if (descriptor_ >= 0) ::_close(descriptor_);
    descriptor_ = -1;
}

// Through the C runtime's descriptor, which writes "\n" as "\r\n" for text, as standard output does.
OutputResult OutputFile::Write(std::string_view bytes, std::string& reason) {
    while (!bytes.empty()) {
        if (InterruptSignal() != 0) return OutputResult::Interrupted;
        const unsigned chunk = bytes.size() > INT_MAX / 2 ? INT_MAX / 2 : static_cast<unsigned>(bytes.size());
        const int written = ::_write(descriptor_, bytes.data(), chunk);
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno == EPIPE) return OutputResult::ReaderGone;
        reason = written < 0 ? std::strerror(errno) : "nothing was written";
        return OutputResult::Failed;
    }
    return OutputResult::Written;
}

void OutputFile::Keep() {
    const bool closed = descriptor_ < 0 || ::_close(descriptor_) == 0;
    descriptor_ = -1;
    if (!closed) Refuse(named_, std::strerror(errno));
    if (written_.empty()) return;
    const bool replaced = Exists(place_)
                              ? ::ReplaceFileW(place_.c_str(), written_.c_str(), nullptr,
                                               REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != FALSE
                              : ::MoveFileExW(written_.c_str(), place_.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
    if (!replaced) Refuse(named_, SystemText(::GetLastError()));
    written_.clear();
}

}  // namespace win::launcher
