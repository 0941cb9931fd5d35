// The calling convention of COM methods and of the Win32 exports that are called through a pointer.
// It only differs from the default on 32-bit Windows.
#pragma once

#if defined(_WIN32) && !defined(_WIN64)
#define STDMETHODCALLTYPE __stdcall
#define WINAPI __stdcall
#else
#define STDMETHODCALLTYPE
#define WINAPI
#endif
