// BSTR: a 32-bit byte count, then the text, then a terminating NUL that the count does not include. The
// pointer handed out points at the text, so a BSTR reads as an ordinary NUL-terminated string as well.
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "platform/OleAut32.h"
#include "platform/TestSeams.h"

namespace win {
namespace {

constexpr std::size_t kPrefixBytes = sizeof(std::uint32_t);
constexpr std::size_t kTerminatorBytes = sizeof(WCHAR);
// Byte counts beyond this would not fit the prefix together with the terminator.
constexpr std::size_t kMaxBytes = std::numeric_limits<std::uint32_t>::max() - kPrefixBytes - kTerminatorBytes;

char* BlockOf(BSTR text) {
    return reinterpret_cast<char*>(text) - kPrefixBytes;
}

// A zero-filled BSTR of `bytes` bytes, or null when the memory cannot be had.
BSTR AllocateBstr(std::size_t bytes) {
    if (bytes > kMaxBytes) return nullptr;
    if (seams::ShouldFail(seams::Fault::BstrAlloc)) return nullptr;
    char* block = static_cast<char*>(std::calloc(1, kPrefixBytes + bytes + kTerminatorBytes));
    if (block == nullptr) return nullptr;
    const auto count = static_cast<std::uint32_t>(bytes);
    std::memcpy(block, &count, sizeof count);
    return reinterpret_cast<BSTR>(block + kPrefixBytes);
}

}  // namespace

BSTR SysAllocString(LPCWSTR text) {
    if (text == nullptr) return nullptr;
    const std::size_t length = std::char_traits<WCHAR>::length(text);
    if (length > kMaxBytes / sizeof(WCHAR)) return nullptr;
    BSTR copy = AllocateBstr(length * sizeof(WCHAR));
    if (copy != nullptr) std::memcpy(copy, text, length * sizeof(WCHAR));
    return copy;
}

BSTR SysAllocStringByteLen(const char* bytes, UINT length) {
    BSTR copy = AllocateBstr(length);
    if (copy != nullptr && bytes != nullptr) std::memcpy(copy, bytes, length);
    return copy;
}

void SysFreeString(BSTR text) {
    if (text != nullptr) std::free(BlockOf(text));
}

UINT SysStringByteLen(BSTR text) {
    if (text == nullptr) return 0;
    std::uint32_t count = 0;
    std::memcpy(&count, BlockOf(text), sizeof count);
    return count;
}

UINT SysStringLen(BSTR text) {
    return SysStringByteLen(text) / sizeof(WCHAR);
}

}  // namespace win
