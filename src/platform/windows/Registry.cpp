#include "platform/Advapi32.h"

#include "platform/windows/SystemHeaders.h"

namespace win {

namespace {
::HKEY Native(HKEY key) { return reinterpret_cast<::HKEY>(key); }
} // namespace

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM desired, HKEY* result) {
    return ::RegOpenKeyExW(Native(key), windows::Wide(subKey), options, desired, reinterpret_cast<::PHKEY>(result));
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize) {
    return ::RegQueryValueExW(Native(key), windows::Wide(valueName), reinterpret_cast<LPDWORD>(reserved),
                              reinterpret_cast<LPDWORD>(type), data, reinterpret_cast<LPDWORD>(dataSize));
}

LSTATUS RegCloseKey(HKEY key) { return ::RegCloseKey(Native(key)); }

} // namespace win
