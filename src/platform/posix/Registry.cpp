// The registry calls over the simulated machine's HKLM.reg. A key is read from the file when it is
// opened, so a handle keeps what the file held at that moment, as an open key does on Windows. Like the
// real calls, these report every failure, running out of memory included, through their result.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <set>
#include <sstream>

#include "platform/Advapi32.h"
#include "platform/Utf.h"
#include "platform/posix/Machine.h"
#include "platform/posix/QuietRecord.h"
#include "platform/posix/RegistryExport.h"

namespace win {

struct RegistryKeyObject {
    std::u16string path;  // normalized, below HKEY_LOCAL_MACHINE
    posix::RegistryValues values;
};

namespace {

constexpr REGSAM WriteRights = 0x0002 | 0x0004;  // KEY_SET_VALUE | KEY_CREATE_SUB_KEY

std::set<HKEY>& OpenKeys() {
    static std::set<HKEY> keys;
    return keys;
}

std::optional<std::filesystem::path> RegistryFile() {
    auto machine = posix::MachineDir();
    if (!machine) return std::nullopt;
    return *machine / "HKLM.reg";
}

std::optional<posix::RegistryExport> ReadRegistry(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return posix::RegistryExport::Parse(bytes);
}

// The owner's write permission stands for the right to change the key, for every user, root included.
bool OwnerMayWrite(const std::filesystem::path& file) {
    std::error_code error;
    auto permissions = std::filesystem::status(file, error).permissions();
    if (error) return false;
    return (permissions & std::filesystem::perms::owner_write) != std::filesystem::perms::none;
}

bool IsPredefinedRoot(HKEY key) {
    auto bits = reinterpret_cast<std::uintptr_t>(key);
    return bits >= 0x80000000u && bits <= 0x80000006u;
}

// The path of `parent`, or none when the handle is neither the local machine root nor an open key.
std::optional<std::u16string> ParentPath(HKEY parent) {
    if (parent == HKEY_LOCAL_MACHINE) return std::u16string();
    if (OpenKeys().count(parent) == 0) return std::nullopt;
    return parent->path;
}

std::u16string JoinKeyPath(const std::u16string& parent, LPCWSTR subKey) {
    std::u16string path = parent;
    if (subKey != nullptr && *subKey != u'\0') {
        path += u'\\';
        path += subKey;
    }
    return posix::NormalizeKeyPath(path);
}

std::u16string TextOrEmpty(LPCWSTR text) {
    return text != nullptr ? text : u"";
}

LSTATUS OpenKey(HKEY key, LPCWSTR subKey, REGSAM desired, HKEY* result) {
    auto parentPath = ParentPath(key);
    if (!parentPath) return IsPredefinedRoot(key) ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_HANDLE;
    auto file = RegistryFile();
    if (!file) return ERROR_FILE_NOT_FOUND;
    auto registry = ReadRegistry(*file);
    if (!registry) return ERROR_FILE_NOT_FOUND;
    std::u16string path = JoinKeyPath(*parentPath, subKey);
    const posix::RegistryValues* values = registry->FindKey(path);
    if (values == nullptr) return ERROR_FILE_NOT_FOUND;
    if ((desired & WriteRights) != 0 && !OwnerMayWrite(*file)) return ERROR_ACCESS_DENIED;

    auto opened = std::make_unique<RegistryKeyObject>(RegistryKeyObject{path, *values});
    OpenKeys().insert(opened.get());
    *result = opened.release();
    return ERROR_SUCCESS;
}

LSTATUS QueryValue(HKEY key, LPCWSTR valueName, DWORD* type, BYTE* data, DWORD* dataSize) {
    auto found = key->values.find(posix::FoldRegistryName(TextOrEmpty(valueName)));
    if (found == key->values.end()) return ERROR_FILE_NOT_FOUND;
    const posix::RegistryValue& value = found->second;
    const auto size = static_cast<DWORD>(value.data.size());
    if (type != nullptr) *type = value.type;
    if (data == nullptr) {
        if (dataSize != nullptr) *dataSize = size;
        return ERROR_SUCCESS;
    }
    const DWORD room = *dataSize;
    *dataSize = size;
    if (room < size) return ERROR_MORE_DATA;
    if (size != 0) std::memcpy(data, value.data.data(), size);
    return ERROR_SUCCESS;
}

}  // namespace

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD /*options*/, REGSAM desired, HKEY* result) {
    posix::RecordQuietly([&] {
        std::ostringstream call;
        call << "RegOpenKeyExW(" << Utf16ToUtf8(TextOrEmpty(subKey)) << ",0x" << std::hex << desired << ")";
        return call.str();
    });
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    try {
        return OpenKey(key, subKey, desired, result);
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize) {
    posix::RecordQuietly([&] { return "RegQueryValueExW(" + Utf16ToUtf8(TextOrEmpty(valueName)) + ")"; });
    if (OpenKeys().count(key) == 0) return ERROR_INVALID_HANDLE;
    if (reserved != nullptr || (data != nullptr && dataSize == nullptr)) return ERROR_INVALID_PARAMETER;
    try {
        return QueryValue(key, valueName, type, data, dataSize);
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

LSTATUS RegCloseKey(HKEY key) {
    posix::RecordQuietly([] { return "RegCloseKey"; });
    if (IsPredefinedRoot(key)) return ERROR_SUCCESS;
    if (OpenKeys().erase(key) == 0) return ERROR_INVALID_HANDLE;
    delete key;
    return ERROR_SUCCESS;
}

}  // namespace win
