// The system headers, included after our own declarations (which use names that these headers also
// define as macros). Files of this folder spell the system's values through the system's own macros.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
// The system headers define their COM macros only where STDMETHODCALLTYPE is not yet defined; they define
// it exactly as CallingConvention.h does.
#undef STDMETHODCALLTYPE
#include <windows.h>

namespace win::windows {

// Text is UTF-16 on both sides; only the character type differs.
inline const wchar_t* Wide(const char16_t* text) {
    return reinterpret_cast<const wchar_t*>(text);
}
inline wchar_t* Wide(char16_t* text) {
    return reinterpret_cast<wchar_t*>(text);
}

}  // namespace win::windows
