// shell32 and shlwapi: the system folder and whether a path exists.
#pragma once

#include "WinTypes.h"

namespace win {

constexpr int CSIDL_SYSTEM = 37;
constexpr DWORD SHGFP_TYPE_CURRENT = 0;
constexpr int MAX_PATH = 260;

HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path);
BOOL PathFileExistsW(LPCWSTR path);

}  // namespace win
