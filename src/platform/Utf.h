// UTF-8 and UTF-16 conversions. Ill-formed input becomes U+FFFD; nothing raises but allocation.
#pragma once

#include <string>
#include <string_view>

namespace win {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// Whether every byte of `text` is ASCII, eight at a time.
bool IsAscii(std::string_view text);

// Widens `text` into `out`, which has room for text.size() units, when every byte is ASCII, as nearly
// every text of a configuration is: no decoding, four bytes at a time. False otherwise, with `out` of no
// use.
bool WidenAscii(std::string_view text, char16_t* out);

}  // namespace win
