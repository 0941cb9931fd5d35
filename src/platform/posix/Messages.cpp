// FormatMessageW for system message texts (FORMAT_MESSAGE_FROM_SYSTEM), from the table of
// SystemMessageTable.cpp. The texts have no inserts, so FORMAT_MESSAGE_IGNORE_INSERTS changes nothing;
// other sources (a module, a string) are not available on the simulated machine.
#include <algorithm>
#include <cstring>

#include "platform/Kernel32.h"
#include "platform/posix/Faults.h"
#include "platform/posix/KernelObject.h"
#include "platform/posix/SystemMessages.h"

namespace win {
namespace {

constexpr DWORD FORMAT_MESSAGE_FROM_STRING = 0x00000400u;
constexpr DWORD FORMAT_MESSAGE_FROM_HMODULE = 0x00000800u;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_MR_MID_NOT_FOUND = 317;
constexpr DWORD ERROR_RESOURCE_LANG_NOT_FOUND = 15100;

constexpr DWORD kPrimaryLanguageMask = 0x3FF;
constexpr DWORD kLangNeutral = 0x00;
constexpr DWORD kLangEnglish = 0x09;

DWORD Fail(DWORD error) {
    posix::SetLastError(error);
    return 0;
}

// The table is English; the neutral language (the default of the user or the system) finds it too.
bool HasLanguage(DWORD languageId) {
    const DWORD primary = languageId & kPrimaryLanguageMask;
    return primary == kLangNeutral || primary == kLangEnglish;
}

DWORD CopyToAllocatedBuffer(std::u16string_view text, DWORD minimumSize, LPWSTR* buffer) {
    const SIZE_T characters = std::max<SIZE_T>(text.size() + 1, minimumSize);
    auto* copy = static_cast<LPWSTR>(LocalAlloc(LMEM_FIXED, characters * sizeof(WCHAR)));
    if (copy == nullptr) return Fail(ERROR_NOT_ENOUGH_MEMORY);
    std::memcpy(copy, text.data(), text.size() * sizeof(WCHAR));
    copy[text.size()] = u'\0';
    *buffer = copy;
    return static_cast<DWORD>(text.size());
}

DWORD CopyToCallerBuffer(std::u16string_view text, DWORD size, LPWSTR buffer) {
    if (size < text.size() + 1) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(buffer, text.data(), text.size() * sizeof(WCHAR));
    buffer[text.size()] = u'\0';
    return static_cast<DWORD>(text.size());
}

}  // namespace

DWORD FormatMessageW(DWORD flags, const void* source, DWORD messageId, DWORD languageId, LPWSTR buffer, DWORD size,
                     va_list* /*arguments*/) {
    const bool fromSystem = (flags & FORMAT_MESSAGE_FROM_SYSTEM) != 0;
    const bool otherSource =
        (flags & FORMAT_MESSAGE_FROM_STRING) != 0 || ((flags & FORMAT_MESSAGE_FROM_HMODULE) != 0 && source != nullptr);
    if (!fromSystem || otherSource || buffer == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    if (seams::FaultMode armed; seams::Armed(posix::faults::FormatMessage, armed)) return Fail(ERROR_MR_MID_NOT_FOUND);
    if (!HasLanguage(languageId)) return Fail(ERROR_RESOURCE_LANG_NOT_FOUND);
    const auto text = posix::SystemMessageText(messageId);
    if (!text) return Fail(ERROR_MR_MID_NOT_FOUND);
    if ((flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0)
        return CopyToAllocatedBuffer(*text, size, reinterpret_cast<LPWSTR*>(buffer));
    return CopyToCallerBuffer(*text, size, buffer);
}

}  // namespace win
