#include "platform/host/NativeSystemFolder.h"

#include "platform/windows/SystemHeaders.h"

namespace win {
namespace {

bool IsWow64() {
    ::BOOL wow64 = FALSE;
    return ::IsWow64Process(::GetCurrentProcess(), &wow64) && wow64;
}

std::u16string Folder(UINT(WINAPI* get)(LPWSTR, UINT)) {
    wchar_t buffer[MAX_PATH + 1] = {};
    const UINT length = get(buffer, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH) return {};
    return std::u16string(buffer, buffer + length);
}

}  // namespace

std::u16string NativeSystemFolder() {
    if (!IsWow64()) return Folder(::GetSystemDirectoryW);
    const std::u16string windowsFolder = Folder(::GetSystemWindowsDirectoryW);
    return windowsFolder.empty() ? windowsFolder : windowsFolder + u"\\Sysnative";
}

}  // namespace win
