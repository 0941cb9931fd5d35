// Prints the system message text of every HRESULT that the agent and the configuration host can
// produce, as table rows for src/platform/posix/SystemMessageTable.cpp. The POSIX build has no system
// message file of its own, so its table is taken from what the real FormatMessageW says, and this
// program is how that table is made and checked again.
//
// The Windows build makes it (print_system_messages.exe at the top of its build folder); run it under
// Wine in any empty prefix, English locale:
//   WINEPREFIX=$(mktemp -d) WINEDEBUG=-all LANG=en_US.UTF-8 wine print_system_messages.exe | tr -d '\r'
// (remove the prefix afterwards). Each row is a code and its text as a C++ literal; a code the system
// has no text for is printed as a comment, since the table leaves it out.
#include <windows.h>

#include <cstdio>

namespace {

const DWORD kCodes[] = {
    0x0000000Au,  // a bare Win32 code, as an HRESULT of a failure report may be
    0x80004001u,  // E_NOTIMPL
    0x80004002u,  // E_NOINTERFACE
    0x80004003u,  // E_POINTER
    0x80004005u,  // E_FAIL
    0x8000FFFFu,  // E_UNEXPECTED
    0x80070002u,  // no configuration file
    0x80070003u,  // path not found
    0x80070005u,  // E_ACCESSDENIED
    0x80070006u,  // invalid handle
    0x8007000Du,  // invalid data: a malformed configuration or a value that does not parse
    0x8007000Eu,  // E_OUTOFMEMORY
    0x80070057u,  // E_INVALIDARG
    0x80070585u,  // invalid index: no such section, element or property
    0x80020005u,  // DISP_E_TYPEMISMATCH
    0x80020008u,  // DISP_E_BADVARTYPE
    0x8002000Au,  // DISP_E_OVERFLOW
    0x80040110u,  // CLASS_E_NOAGGREGATION
    0x80040154u,  // REGDB_E_CLASSNOTREG
    0x800401F0u,  // CO_E_NOTINITIALIZED
    0x80040200u,  // no text: the replacement texts begin here
    0x80040201u, 0x8004FFFFu,
};

void PrintLiteral(const wchar_t* text) {
    std::printf("u\"");
    for (const wchar_t* c = text; *c != 0; ++c) {
        if (*c == L'\r') {
            std::printf("\\r");
        } else if (*c == L'\n') {
            std::printf("\\n");
        } else if (*c == L'"' || *c == L'\\') {
            std::printf("\\%c", static_cast<char>(*c));
        } else if (*c >= 0x20 && *c < 0x7F) {
            std::printf("%c", static_cast<char>(*c));
        } else {
            std::printf("\\u%04X", static_cast<unsigned>(*c));
        }
    }
    std::printf("\"");
}

void PrintRow(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    const DWORD length = FormatMessageW(flags, nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0) {
        std::printf("    // 0x%08lX: no text\n", static_cast<unsigned long>(code));
        return;
    }
    std::printf("    {0x%08lXu, ", static_cast<unsigned long>(code));
    PrintLiteral(text);
    std::printf("},\n");
    LocalFree(text);
}

}  // namespace

int wmain() {
    for (DWORD code : kCodes) PrintRow(code);
    return 0;
}
