// A path as UTF-8 text and back, alike on every system. std::filesystem takes and gives narrow strings
// in the ANSI code page on Windows, which cannot spell most names (a user folder "Zoë 中文"), so a path
// that travels as text, in a message or to the launcher, goes through these.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace win {

inline std::filesystem::path PathOfUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8OfPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace win
