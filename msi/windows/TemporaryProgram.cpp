#include "msi/TemporaryProgram.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/Utf.h"
#include "platform/windows/SystemHeaders.h"

namespace win::launcher {
namespace {

std::wstring ToWide(std::string_view text) {
    const std::u16string wide = Utf8ToUtf16(text);
    return std::wstring(wide.begin(), wide.end());
}

std::string ToUtf8(const std::wstring& text) {
    return Utf16ToUtf8(std::u16string(text.begin(), text.end()));
}

std::runtime_error Failure(const std::string& what) {
    return std::runtime_error(what + " (error " + std::to_string(::GetLastError()) + ")");
}

std::wstring TemporaryFolder() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) throw Failure("no temporary folder");
    return std::wstring(folder, length);
}

// A folder that this call creates, so that nobody else can have put a file there first. The user's
// temporary folder is the user's alone; the new folder inherits that.
std::wstring MakePrivateFolder() {
    const std::wstring parent = TemporaryFolder();
    const std::wstring stem = L"BrowseAgent-" + std::to_wstring(::GetCurrentProcessId()) + L"-";
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        const std::wstring folder = parent + stem + std::to_wstring(::GetTickCount() + attempt);
        if (::CreateDirectoryW(folder.c_str(), nullptr)) return folder;
        if (::GetLastError() != ERROR_ALREADY_EXISTS) throw Failure("cannot make a folder in the temporary folder");
    }
    throw std::runtime_error("cannot make a folder in the temporary folder: every name is taken");
}

void WriteProgram(const std::wstring& path, std::string_view bytes) {
    const HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw Failure("cannot create the program " + ToUtf8(path));
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
            const std::runtime_error error = Failure("cannot write the program " + ToUtf8(path));
            ::CloseHandle(file);
            throw error;
        }
        bytes.remove_prefix(written);
    }
    if (!::CloseHandle(file)) throw Failure("cannot write the program " + ToUtf8(path));
}

// The image of a program that has just ended can stay locked for a moment (a virus scanner may hold it
// too): a second in all, then the system removes it at the next start.
void RemoveFile(const std::wstring& path) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (::DeleteFileW(path.c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND) return;
        ::Sleep(20);
    }
    ::MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

void RemoveFolder(const std::wstring& folder) {
    if (!::RemoveDirectoryW(folder.c_str())) ::MoveFileExW(folder.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

}  // namespace

TemporaryProgram::TemporaryProgram(std::string_view bytes, std::string_view fileName) {
    const std::wstring folder = MakePrivateFolder();
    const std::wstring path = folder + L"\\" + ToWide(fileName);
    try {
        WriteProgram(path, bytes);
    } catch (...) {
        RemoveFile(path);
        RemoveFolder(folder);
        throw;
    }
    folder_ = ToUtf8(folder);
    path_ = ToUtf8(path);
}

TemporaryProgram::~TemporaryProgram() {
    RemoveFile(ToWide(path_));
    RemoveFolder(ToWide(folder_));
}

}  // namespace win::launcher
