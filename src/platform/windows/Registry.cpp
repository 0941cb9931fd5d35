#include "platform/Advapi32.h"

#include "platform/windows/SystemHeaders.h"

namespace {
// The system spells its predefined roots as their 32-bit values sign-extended to a pointer, ours are
// zero-extended: in a 64-bit process the two differ, so the root is handed over as the system spells it.
const ::HKEY SystemLocalMachine = HKEY_LOCAL_MACHINE;
}  // namespace

#undef HKEY_LOCAL_MACHINE  // from here on, ours (Advapi32.h)

namespace win {

namespace {

::HKEY Native(HKEY key) {
    if (key == HKEY_LOCAL_MACHINE) return SystemLocalMachine;
    return reinterpret_cast<::HKEY>(key);
}

}  // namespace

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM desired, HKEY* result) {
    return ::RegOpenKeyExW(Native(key), windows::Wide(subKey), options, desired, reinterpret_cast<::PHKEY>(result));
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize) {
    return ::RegQueryValueExW(Native(key), windows::Wide(valueName), reinterpret_cast<LPDWORD>(reserved),
                              reinterpret_cast<LPDWORD>(type), data, reinterpret_cast<LPDWORD>(dataSize));
}

LSTATUS RegCloseKey(HKEY key) {
    return ::RegCloseKey(Native(key));
}

}  // namespace win
