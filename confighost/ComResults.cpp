#include "confighost/ComResults.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/Utf.h"

namespace confighost {
namespace {

bool IsAscii(std::string_view text) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if ((word & 0x8080808080808080ull) != 0) return false;
    }
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    return true;
}

}  // namespace

win::HRESULT ReturnBstr(std::string_view text, win::BSTR* out) {
    if (!IsAscii(text)) {
        const std::u16string wide = win::Utf8ToUtf16(text);
        return ReturnBstr(std::u16string_view(wide), out);
    }
    if (text.size() > UINT32_MAX / sizeof(char16_t)) return win::E_OUTOFMEMORY;
    // Allocated without a text, then filled.
    win::BSTR copy = win::SysAllocStringByteLen(nullptr, static_cast<win::UINT>(text.size() * sizeof(char16_t)));
    if (copy == nullptr) return win::E_OUTOFMEMORY;
    win::WidenAscii(text, copy);
    *out = copy;
    return win::S_OK;
}

}  // namespace confighost
