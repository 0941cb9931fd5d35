// The calling convention of COM methods and of the Win32 exports that are called through a pointer.
// On Windows they are spelled exactly as the system headers spell them, so that both may be seen in one
// translation unit; elsewhere they are empty.
#pragma once

#if defined(_WIN32)
#ifndef WINAPI
#define WINAPI __stdcall
#endif
#ifndef STDMETHODCALLTYPE
#define STDMETHODCALLTYPE WINAPI
#endif
#else
#define STDMETHODCALLTYPE
#define WINAPI
#endif
