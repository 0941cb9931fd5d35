// The simulated machine's HKEY_LOCAL_MACHINE: a registry export file read into keys and values.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WinTypes.h"

namespace win::posix {

struct RegistryValue {
    DWORD type = 0;
    std::vector<BYTE> data;  // as RegQueryValueExW hands it out: strings in UTF-16LE with their NULs
};

// Values of one key by case-folded name; the default value has the empty name.
using RegistryValues = std::map<std::u16string, RegistryValue>;

class RegistryExport {
public:
    // Reads an export ("Windows Registry Editor Version 5.00" or "REGEDIT4", UTF-16LE with BOM or UTF-8);
    // none when the bytes do not start with one of the two headers. Keys outside HKEY_LOCAL_MACHINE are
    // left out; lines that do not parse are skipped, as the registry editor skips them.
    static std::optional<RegistryExport> Parse(std::string_view bytes);

    // The key below HKEY_LOCAL_MACHINE ("SOFTWARE\Microsoft", any letter case); none when it does not exist.
    const RegistryValues* FindKey(std::u16string_view path) const;

private:
    std::map<std::u16string, RegistryValues> keys_;  // by folded path, the root being ""

    friend class RegistryExportReader;
};

// Key and value names compare without regard to the case of their letters.
std::u16string FoldRegistryName(std::u16string_view name);

// A key path reduced to its folded components joined by single backslashes.
std::u16string NormalizeKeyPath(std::u16string_view path);

}  // namespace win::posix
