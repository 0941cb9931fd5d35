#include "platform/Kernel32.h"

#include "platform/windows/SystemHeaders.h"

namespace win {

using windows::Wide;

HANDLE CreateEventW(SECURITY_ATTRIBUTES* attributes, BOOL manualReset, BOOL initialState, LPCWSTR name) {
    return ::CreateEventW(reinterpret_cast<LPSECURITY_ATTRIBUTES>(attributes), manualReset, initialState, Wide(name));
}

DWORD GetLastError() {
    return ::GetLastError();
}

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, SECURITY_ATTRIBUTES* attributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile) {
    return ::CreateFileW(Wide(fileName), desiredAccess, shareMode, reinterpret_cast<LPSECURITY_ATTRIBUTES>(attributes),
                         creationDisposition, flagsAndAttributes, templateFile);
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten, OVERLAPPED* overlapped) {
    return ::WriteFile(file, buffer, bytesToWrite, reinterpret_cast<LPDWORD>(bytesWritten),
                       reinterpret_cast<LPOVERLAPPED>(overlapped));
}

BOOL FlushFileBuffers(HANDLE file) {
    return ::FlushFileBuffers(file);
}

BOOL CloseHandle(HANDLE object) {
    return ::CloseHandle(object);
}

LPWSTR GetCommandLineW() {
    return reinterpret_cast<LPWSTR>(::GetCommandLineW());
}

DWORD GetCurrentProcessId() {
    return ::GetCurrentProcessId();
}

int wsprintfW(LPWSTR buffer, LPCWSTR format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int written = ::wvsprintfW(Wide(buffer), Wide(format), arguments);
    va_end(arguments);
    return written;
}

BOOL Wow64DisableWow64FsRedirection(void** oldValue) {
    // Absent from 32-bit Windows without WOW64; looked up so the agent still starts there.
    using Disable = BOOL(WINAPI*)(PVOID*);
    static const auto disable = reinterpret_cast<Disable>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "Wow64DisableWow64FsRedirection")));
    if (disable == nullptr) {
        ::SetLastError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }
    return disable(oldValue);
}

BOOL Wow64RevertWow64FsRedirection(void* oldValue) {
    using Revert = BOOL(WINAPI*)(PVOID);
    static const auto revert = reinterpret_cast<Revert>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "Wow64RevertWow64FsRedirection")));
    if (revert == nullptr) {
        ::SetLastError(ERROR_INVALID_FUNCTION);
        return FALSE;
    }
    return revert(oldValue);
}

DWORD FormatMessageW(DWORD flags, const void* source, DWORD messageId, DWORD languageId, LPWSTR buffer, DWORD size,
                     va_list* arguments) {
    return ::FormatMessageW(flags, source, messageId, languageId, Wide(buffer), size, arguments);
}

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
    return ::LocalAlloc(flags, bytes);
}

HLOCAL LocalFree(HLOCAL memory) {
    return ::LocalFree(memory);
}

}  // namespace win
