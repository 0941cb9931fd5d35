#include "msi/TemporaryProgram.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/Utf.h"
#include "platform/windows/SystemHeaders.h"

// After windows.h, whose declarations it needs.
#include <sddl.h>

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

std::wstring UsersTemporaryFolder() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) throw Failure("no temporary folder");
    return std::wstring(folder, length);
}

// Users may create entries in %SystemRoot%\Temp but neither list nor remove those of others.
std::wstring SystemTemporaryFolder() {
    wchar_t folder[MAX_PATH + 1];
    const UINT length = ::GetSystemWindowsDirectoryW(folder, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH) throw Failure("no Windows folder");
    return std::wstring(folder, length) + L"\\Temp\\";
}

// A folder that only SYSTEM and the Administrators may enter, inheriting to what is put in it.
class AdministratorsOnly {
public:
    AdministratorsOnly() {
        if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)",
                                                                    SDDL_REVISION_1, &descriptor_, nullptr))
            throw Failure("cannot make the security of a folder for administrators");
        attributes_.nLength = sizeof attributes_;
        attributes_.lpSecurityDescriptor = descriptor_;
    }
    AdministratorsOnly(const AdministratorsOnly&) = delete;
    AdministratorsOnly& operator=(const AdministratorsOnly&) = delete;
    ~AdministratorsOnly() { ::LocalFree(descriptor_); }
    SECURITY_ATTRIBUTES* Attributes() { return &attributes_; }

private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{};
};

// A folder that this call creates, so that nobody else can have put a file there first. The user's
// temporary folder is the user's alone, and the new folder inherits that; the system's is shared, and
// the new folder is closed to all but the administrators.
std::wstring MakePrivateFolder(ProgramWriters writers) {
    const bool administrators = writers == ProgramWriters::Administrators;
    const std::wstring parent = administrators ? SystemTemporaryFolder() : UsersTemporaryFolder();
    std::optional<AdministratorsOnly> security;
    if (administrators) security.emplace();
    const std::wstring stem = L"BrowseAgent-" + std::to_wstring(::GetCurrentProcessId()) + L"-";
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        const std::wstring folder = parent + stem + std::to_wstring(::GetTickCount() + attempt);
        if (::CreateDirectoryW(folder.c_str(), security ? security->Attributes() : nullptr)) return folder;
        if (::GetLastError() != ERROR_ALREADY_EXISTS) throw Failure("cannot make a folder in " + ToUtf8(parent));
    }
    throw std::runtime_error("cannot make a folder in " + ToUtf8(parent) + ": every name is taken");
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

TemporaryProgram::TemporaryProgram(std::string_view bytes, std::string_view fileName, ProgramWriters writers) {
    const std::wstring folder = MakePrivateFolder(writers);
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
