#include "platform/posix/Machine.h"

#include <cstdlib>

#include "platform/Utf.h"

namespace win::posix {

std::optional<std::filesystem::path> MachineDir() {
    const char* dir = std::getenv("BROWSEAGENT_MACHINE");
    if (dir == nullptr || *dir == '\0') return std::nullopt;
    return std::filesystem::path(dir);
}

std::optional<std::filesystem::path> MapWindowsPath(std::u16string_view windowsPath) {
    auto machine = MachineDir();
    if (!machine) return std::nullopt;
    const bool onDriveC =
        windowsPath.size() >= 2 && (windowsPath[0] == u'C' || windowsPath[0] == u'c') && windowsPath[1] == u':';
    if (!onDriveC) return std::nullopt;
    std::string rest = Utf16ToUtf8(windowsPath.substr(2));
    for (char& c : rest)
        if (c == '\\') c = '/';
    std::filesystem::path mapped = *machine / "drive_c";
    size_t start = 0;
    while (start <= rest.size()) {
        size_t slash = rest.find('/', start);
        if (slash == std::string::npos) slash = rest.size();
        if (slash > start) mapped /= rest.substr(start, slash - start);
        start = slash + 1;
    }
    return mapped;
}

std::optional<std::filesystem::path> PipePath(std::u16string_view pipeName) {
    auto machine = MachineDir();
    if (!machine) return std::nullopt;
    return *machine / "pipes" / Utf16ToUtf8(pipeName);
}

std::optional<std::filesystem::path> NamedObjectPath(std::u16string_view objectName) {
    auto machine = MachineDir();
    if (!machine) return std::nullopt;
    return *machine / "objects" / Utf16ToUtf8(objectName);
}

}  // namespace win::posix
