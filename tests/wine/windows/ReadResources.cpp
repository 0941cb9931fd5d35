// Prints the version resource and the application manifest of each program named on its command line,
// as the system reads them (GetFileVersionInfoW, and the program's RT_MANIFEST resource 1 loaded as
// data), for the Wine tests to check against the project's version. A 64-bit reader reads 32-bit
// programs as well. Run as
//   read_resources.exe PROGRAM.exe...
// Exits with 1 when a program has no version resource or no manifest.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

void PrintNumber(const char* name, DWORD high, DWORD low) {
    std::printf("fixed %s %u.%u.%u.%u\n", name, static_cast<unsigned>(HIWORD(high)),
                static_cast<unsigned>(LOWORD(high)), static_cast<unsigned>(HIWORD(low)),
                static_cast<unsigned>(LOWORD(low)));
}

bool PrintVersion(const wchar_t* program) {
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(program, &ignored);
    if (size == 0) return false;
    std::vector<unsigned char> data(size);
    if (!::GetFileVersionInfoW(program, 0, size, data.data())) return false;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || fixed == nullptr)
        return false;
    PrintNumber("FileVersion", fixed->dwFileVersionMS, fixed->dwFileVersionLS);
    PrintNumber("ProductVersion", fixed->dwProductVersionMS, fixed->dwProductVersionLS);
    std::printf("fixed FileType %u\n", static_cast<unsigned>(fixed->dwFileType));
    for (const wchar_t* name : {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName", L"LegalCopyright",
                                L"OriginalFilename", L"ProductName", L"ProductVersion"}) {
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        wchar_t* value = nullptr;
        if (!::VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) || value == nullptr)
            continue;
        std::printf("string %ls=%ls\n", name, value);
    }
    return true;
}

bool PrintManifest(const wchar_t* program) {
    const HMODULE module =
        ::LoadLibraryExW(program, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) return false;
    bool found = false;
    if (const HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        const HGLOBAL loaded = ::LoadResource(module, resource);
        const DWORD size = ::SizeofResource(module, resource);
        if (const void* text = loaded != nullptr ? ::LockResource(loaded) : nullptr) {
            std::printf("manifest %.*s\n", static_cast<int>(size), static_cast<const char*>(text));
            found = true;
        }
    }
    ::FreeLibrary(module);
    return found;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::printf("program %ls\n", argv[i]);
        if (!PrintVersion(argv[i])) {
            std::printf("no version resource\n");
            status = 1;
        }
        if (!PrintManifest(argv[i])) {
            std::printf("no manifest\n");
            status = 1;
        }
    }
    return status;
}
