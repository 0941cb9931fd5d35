#include "platform/Shell32.h"

#include "platform/windows/SystemHeaders.h"

#include <shlobj.h>
#include <shlwapi.h>

namespace win {

HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path) {
    return ::SHGetFolderPathW(static_cast<::HWND>(owner), folder, token, flags, windows::Wide(path));
}

BOOL PathFileExistsW(LPCWSTR path) {
    return ::PathFileExistsW(windows::Wide(path));
}

}  // namespace win
