#include "iis/IisProbe.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "iis/FsRedirectionOff.h"
#include "iis/RegistryKey.h"
#include "platform/Shell32.h"

namespace browse {

namespace {

constexpr char16_t InetStpKey[] = u"SOFTWARE\\Microsoft\\InetStp";

// The "inetsrv" folder under the system folder; a system folder that cannot be found means no IIS.
bool IisFolderExists() {
    std::array<win::WCHAR, win::MAX_PATH> systemFolder{};
    if (win::FAILED(
            win::SHGetFolderPathW(nullptr, win::CSIDL_SYSTEM, nullptr, win::SHGFP_TYPE_CURRENT, systemFolder.data())))
        return false;
    WideString folder(systemFolder.data());
    folder += u"\\inetsrv";
    return win::PathFileExistsW(folder.c_str()) != win::FALSE;
}

// A four-byte value, whatever its registry type; a missing value, or one longer than four bytes, is 0.
std::int32_t ReadNumber(const RegistryKey& key, const char16_t* name) {
    std::array<win::BYTE, 4> bytes{};
    win::DWORD size = static_cast<win::DWORD>(bytes.size());
    if (win::RegQueryValueExW(key.Handle(), name, nullptr, nullptr, bytes.data(), &size) !=
        static_cast<win::LSTATUS>(win::ERROR_SUCCESS))
        return 0;
    const std::uint32_t bits = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                               static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return static_cast<std::int32_t>(bits);
}

void ReadInstalledVersion(IisVersion& installed) {
    if (!IisFolderExists()) return;
    RegistryKey key(InetStpKey);
    if (key.Handle() == nullptr) return;
    const std::int32_t major = ReadNumber(key, u"MajorVersion");
    const std::int32_t minor = ReadNumber(key, u"MinorVersion");
    installed = IisVersion{std::max(major, 0), std::max(minor, 0), 0, 0};
}

}  // namespace

IisVersion& InstalledIisVersion() {
    static IisVersion installed;
    return installed;
}

void ProbeIisInstallation() {
    IisVersion& installed = InstalledIisVersion();
    if (installed != IisVersion{}) return;
    // A 32-bit agent on 64-bit Windows would otherwise look at the 32-bit system folder.
    FsRedirectionOff redirectionOff;
    ReadInstalledVersion(installed);
}

}  // namespace browse
