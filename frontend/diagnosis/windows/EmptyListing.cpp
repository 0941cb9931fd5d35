// The diagnosis on the machine this program runs on: what the agent asks of the system, asked the same
// way and in the same order, then the configuration system's own error information.
#include "frontend/diagnosis/EmptyListing.h"

#include <string>

#include "frontend/diagnosis/NoIis.h"
#include "frontend/diagnosis/SectionCause.h"
#include "platform/Holders.h"
#include "platform/Ole32.h"
#include "platform/Utf.h"

#include "platform/windows/SystemHeaders.h"

namespace browse::diagnosis {
namespace {

using SystemKey = win::UniqueResource<HKEY, &::RegCloseKey>;
using SystemHandle = win::UniqueResource<HANDLE, &::CloseHandle>;

constexpr wchar_t InetStpPath[] = L"SOFTWARE\\Microsoft\\InetStp";
constexpr const char* InetStpKey = InetStpKeyName;
// The agent that lists is a 64-bit one on 64-bit Windows, even where this FrontEnd is 32-bit: the IIS key
// is read in the 64-bit view, as it sees it (32-bit Windows ignores the flag).
constexpr REGSAM AgentsView = KEY_WOW64_64KEY;

std::string Utf8(const std::wstring& text) {
    return win::Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

// The system's text for a Win32 error code, without its line end.
std::string SystemText(DWORD code) {
    wchar_t text[512] = {};
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                          text, static_cast<DWORD>(std::size(text)), nullptr);
    std::wstring message(text, length);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(code) : Utf8(message);
}

// The agent looks for inetsrv in the native system folder, with file-system redirection off (a 32-bit
// FrontEnd on 64-bit Windows would otherwise look in SysWOW64).
std::optional<std::string> NoIisFolder() {
    PVOID redirection = nullptr;
    const BOOL redirectionOff = ::Wow64DisableWow64FsRedirection(&redirection);
    wchar_t system[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring folder = std::wstring(system, length) + L"\\inetsrv";
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    const DWORD error = ::GetLastError();
    if (redirectionOff) ::Wow64RevertWow64FsRedirection(redirection);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
    const DWORD why = attributes == INVALID_FILE_ATTRIBUTES ? error : ERROR_DIRECTORY;
    return "no IIS on this machine: no folder " + Utf8(folder) + " (" + SystemText(why) + ")";
}

bool TokenIsElevated() {
    SystemHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.Put())) return false;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    const BOOL answered = ::GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof elevation, &size);
    return answered && elevation.TokenIsElevated != 0;
}

// The agent opens the IIS key for writing too: only an elevated process may.
std::optional<std::string> NotElevated() {
    SystemKey key;
    const LSTATUS opened =
        ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, InetStpPath, 0, KEY_READ | KEY_WRITE | AgentsView, key.Put());
    if (opened != ERROR_ACCESS_DENIED) return std::nullopt;
    if (!TokenIsElevated())
        return std::string(
                   "the agent runs as not elevated: this process's token is not elevated, and only an "
                   "elevated process may open ") +
               InetStpKey + " for writing (run it from an elevated command prompt)";
    return std::string("the agent cannot open ") + InetStpKey + " for writing: " + SystemText(ERROR_ACCESS_DENIED);
}

std::optional<std::string> RegistryCause(AgentRights rights) {
    SystemKey key;
    if (const LSTATUS opened = ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, InetStpPath, 0, KEY_READ | AgentsView, key.Put());
        opened != ERROR_SUCCESS)
        return NoIisInTheRegistry() + InetStpKey + ": " + SystemText(static_cast<DWORD>(opened));
    DWORD major = 0;
    DWORD size = sizeof major;
    const LSTATUS queried =
        ::RegQueryValueExW(key.Get(), L"MajorVersion", nullptr, nullptr, reinterpret_cast<BYTE*>(&major), &size);
    key.Reset();
    if (rights == AgentRights::AsThisProcess)
        if (std::optional<std::string> why = NotElevated()) return why;
    if (queried != ERROR_SUCCESS) return NoIisInTheRegistry() + InetStpKey + " has no MajorVersion";
    // The agent lists IIS from its minimum version on, whatever the minor version.
    if (static_cast<LONG>(major) >= MinimumIisVersion.major) return std::nullopt;
    return NoIisInTheRegistry() + InetStpKey + " says MajorVersion " + std::to_string(static_cast<LONG>(major));
}

std::optional<std::string> ConfigurationCause(ListingKind kind) {
    win::ComPtr<win::IAppHostAdminManager> manager;
    if (const win::HRESULT created =
            win::CoCreateInstance(win::CLSID_AppHostAdminManager, nullptr, win::CLSCTX_INPROC_SERVER,
                                  win::IID_IAppHostAdminManager, manager.PutVoid());
        FAILED(created))
        return "the IIS configuration system cannot be created: " + HresultText(created);
    return SectionCause(*manager.Get(), kind, std::string());
}

// COM for the configuration system's objects, as the agent starts it; a caller that started it already
// (the MSI picker's custom action) keeps it.
std::optional<std::string> ConfigurationCauseInApartment(ListingKind kind) {
    const win::HRESULT started = win::CoInitialize(nullptr);
    std::optional<std::string> why = ConfigurationCause(kind);
    if (SUCCEEDED(started)) win::CoUninitialize();
    return why;
}

}  // namespace

std::optional<std::string> WhyEmpty(const std::filesystem::path&, ListingKind kind, const std::filesystem::path&,
                                    AgentRights rights) {
    try {
        if (std::optional<std::string> why = NoIisFolder()) return why;
        if (std::optional<std::string> why = RegistryCause(rights)) return why;
        // The configuration file is readable by administrators only.
        if (rights == AgentRights::ElevatedApart) return std::nullopt;
        return ConfigurationCauseInApartment(kind);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace browse::diagnosis
