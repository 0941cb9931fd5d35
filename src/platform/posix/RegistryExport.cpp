#include "platform/posix/RegistryExport.h"

#include <cstdint>

#include "platform/Utf.h"

namespace win::posix {

namespace {

constexpr std::u16string_view HeaderVersion5 = u"Windows Registry Editor Version 5.00";
constexpr std::u16string_view HeaderVersion4 = u"REGEDIT4";

char16_t FoldChar(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool StartsWithFolded(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (FoldChar(text[i]) != FoldChar(prefix[i])) return false;
    return true;
}

std::u16string_view TrimBlanks(std::u16string_view text) {
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
    return text;
}

std::u16string DecodeText(std::string_view bytes) {
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string text;
        text.reserve(bytes.size() / 2);
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 static_cast<unsigned char>(bytes[i + 1]) << 8));
        return text;
    }
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return Utf8ToUtf16(bytes);
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    while (!text.empty()) {
        size_t end = text.find(u'\n');
        std::u16string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::u16string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::vector<BYTE> Utf16Bytes(std::u16string_view text, bool withTerminator) {
    std::vector<BYTE> bytes;
    bytes.reserve((text.size() + 1) * 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<BYTE>(c & 0xFF));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    if (withTerminator) bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

std::optional<std::uint32_t> ParseHexNumber(std::u16string_view digits) {
    digits = TrimBlanks(digits);
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t number = 0;
    for (char16_t c : digits) {
        int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        number = number << 4 | static_cast<std::uint32_t>(digit);
    }
    return number;
}

// "01,ff, 2a" (the registry editor's hex lists); none when a piece is not one or two hex digits.
std::optional<std::vector<BYTE>> ParseHexBytes(std::u16string_view list) {
    std::vector<BYTE> bytes;
    if (TrimBlanks(list).empty()) return bytes;
    while (true) {
        size_t comma = list.find(u',');
        std::u16string_view piece = TrimBlanks(list.substr(0, comma));
        if (piece.size() > 2) return std::nullopt;
        auto value = ParseHexNumber(piece);
        if (!value) return std::nullopt;
        bytes.push_back(static_cast<BYTE>(*value));
        if (comma == std::u16string_view::npos) return bytes;
        list.remove_prefix(comma + 1);
    }
}

// A quoted text with the editor's two escapes (\\ and \"); `text` starts at the opening quote and is
// advanced past the closing one. None when the closing quote is missing.
std::optional<std::u16string> ParseQuoted(std::u16string_view& text) {
    std::u16string out;
    for (size_t i = 1; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'"') {
            text.remove_prefix(i + 1);
            return out;
        }
        if (c == u'\\' && i + 1 < text.size()) c = text[++i];
        out.push_back(c);
    }
    return std::nullopt;
}

struct ValueLineParts {
    std::u16string name;       // empty for the default value "@"
    std::u16string_view data;  // what follows the "="
};

// `"name"=data` or `@=data`; none for any other line.
std::optional<ValueLineParts> SplitValueLine(std::u16string_view line) {
    ValueLineParts parts;
    if (line.empty()) return std::nullopt;
    if (line.front() == u'@') {
        line.remove_prefix(1);
    } else if (line.front() == u'"') {
        auto quoted = ParseQuoted(line);
        if (!quoted) return std::nullopt;
        parts.name = std::move(*quoted);
    } else {
        return std::nullopt;
    }
    line = TrimBlanks(line);
    if (line.empty() || line.front() != u'=') return std::nullopt;
    parts.data = TrimBlanks(line.substr(1));
    return parts;
}

bool IsRegistryText(DWORD type) {
    return type == 1 || type == 2 || type == 7;
}

}  // namespace

std::u16string FoldRegistryName(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& c : folded) c = FoldChar(c);
    return folded;
}

std::u16string NormalizeKeyPath(std::u16string_view path) {
    std::u16string normalized;
    while (!path.empty()) {
        size_t slash = path.find(u'\\');
        std::u16string_view part = path.substr(0, slash);
        if (!part.empty()) {
            if (!normalized.empty()) normalized.push_back(u'\\');
            normalized += FoldRegistryName(part);
        }
        if (slash == std::u16string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return normalized;
}

class RegistryExportReader {
public:
    RegistryExportReader(RegistryExport& target, bool version4) : target_(target), version4_(version4) {}

    void Line(std::u16string_view line) {
        line = TrimBlanks(line);
        if (line.empty() || line.front() == u';') return;
        if (line.front() == u'[') return KeyLine(line);
        if (current_ == nullptr) return;
        ValueLine(line);
    }

private:
    void KeyLine(std::u16string_view line) {
        current_ = nullptr;
        if (line.back() != u']') return;
        line = line.substr(1, line.size() - 2);
        const bool deletion = !line.empty() && line.front() == u'-';
        if (deletion) line.remove_prefix(1);
        auto path = BelowLocalMachine(NormalizeKeyPath(line));
        if (!path) return;
        if (deletion) return DeleteKey(*path);
        current_ = &AddKey(*path);
    }

    // The path below the root, or none for a key of another root.
    static std::optional<std::u16string> BelowLocalMachine(const std::u16string& path) {
        for (std::u16string_view root : {u"HKEY_LOCAL_MACHINE", u"HKLM"}) {
            if (path == root) return std::u16string();
            if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == u'\\')
                return path.substr(root.size() + 1);
        }
        return std::nullopt;
    }

    RegistryValues& AddKey(const std::u16string& path) {
        // A key implies its parents, as it does in a real registry.
        for (size_t slash = path.find(u'\\'); slash != std::u16string::npos; slash = path.find(u'\\', slash + 1))
            target_.keys_.try_emplace(path.substr(0, slash));
        target_.keys_.try_emplace(std::u16string());
        return target_.keys_[path];
    }

    void DeleteKey(const std::u16string& path) {
        for (auto it = target_.keys_.begin(); it != target_.keys_.end();) {
            const std::u16string& key = it->first;
            const bool below = key.size() > path.size() && key.compare(0, path.size(), path) == 0 &&
                               (path.empty() || key[path.size()] == u'\\');
            it = (key == path || below) ? target_.keys_.erase(it) : std::next(it);
        }
    }

    void ValueLine(std::u16string_view line) {
        auto value = SplitValueLine(line);
        if (!value) return;
        std::u16string folded = FoldRegistryName(value->name);
        if (value->data == u"-") {
            current_->erase(folded);
            return;
        }
        if (auto parsed = ParseData(value->data)) (*current_)[folded] = std::move(*parsed);
    }

    std::optional<RegistryValue> ParseData(std::u16string_view data) const {
        if (!data.empty() && data.front() == u'"') {
            auto text = ParseQuoted(data);
            if (!text) return std::nullopt;
            return RegistryValue{1, Utf16Bytes(*text, true)};
        }
        if (StartsWithFolded(data, u"dword:")) {
            auto number = ParseHexNumber(data.substr(6));
            if (!number) return std::nullopt;
            std::vector<BYTE> bytes;
            for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<BYTE>(*number >> shift));
            return RegistryValue{4, std::move(bytes)};
        }
        return ParseHexData(data);
    }

    // hex:..., hex(N):... (N in hex: b a QWORD, 2 an expandable text, 7 a list of texts).
    std::optional<RegistryValue> ParseHexData(std::u16string_view data) const {
        if (!StartsWithFolded(data, u"hex")) return std::nullopt;
        data.remove_prefix(3);
        DWORD type = 3;
        if (!data.empty() && data.front() == u'(') {
            size_t close = data.find(u')');
            if (close == std::u16string_view::npos) return std::nullopt;
            auto number = ParseHexNumber(data.substr(1, close - 1));
            if (!number) return std::nullopt;
            type = *number;
            data.remove_prefix(close + 1);
        }
        if (data.empty() || data.front() != u':') return std::nullopt;
        auto bytes = ParseHexBytes(data.substr(1));
        if (!bytes) return std::nullopt;
        // Version 4 files hold texts in the system's 8-bit encoding; the W calls hand them out in UTF-16.
        if (version4_ && IsRegistryText(type)) {
            std::string narrow(bytes->begin(), bytes->end());
            *bytes = Utf16Bytes(Utf8ToUtf16(narrow), false);
        }
        return RegistryValue{type, std::move(*bytes)};
    }

    RegistryExport& target_;
    bool version4_;
    RegistryValues* current_ = nullptr;
};

namespace {

// Joins a hex value's continuation lines (a trailing backslash) into one logical line.
std::vector<std::u16string> LogicalLines(const std::vector<std::u16string_view>& lines, size_t first) {
    std::vector<std::u16string> logical;
    bool continuing = false;
    for (size_t i = first; i < lines.size(); ++i) {
        std::u16string_view line = TrimBlanks(lines[i]);
        if (continuing) {
            logical.back() += line;
        } else {
            logical.emplace_back(line);
        }
        std::u16string& current = logical.back();
        auto value = SplitValueLine(current);
        continuing = value && StartsWithFolded(value->data, u"hex") && current.back() == u'\\';
        if (continuing) current.pop_back();
    }
    return logical;
}

}  // namespace

std::optional<RegistryExport> RegistryExport::Parse(std::string_view bytes) {
    std::u16string text = DecodeText(bytes);
    std::vector<std::u16string_view> lines = SplitLines(text);
    size_t first = 0;
    while (first < lines.size() && TrimBlanks(lines[first]).empty()) ++first;
    if (first == lines.size()) return std::nullopt;
    std::u16string_view header = TrimBlanks(lines[first]);
    if (header != HeaderVersion5 && header != HeaderVersion4) return std::nullopt;

    RegistryExport result;
    RegistryExportReader reader(result, header == HeaderVersion4);
    for (const std::u16string& line : LogicalLines(lines, first + 1)) reader.Line(line);
    return result;
}

const RegistryValues* RegistryExport::FindKey(std::u16string_view path) const {
    auto it = keys_.find(NormalizeKeyPath(path));
    return it == keys_.end() ? nullptr : &it->second;
}

}  // namespace win::posix
