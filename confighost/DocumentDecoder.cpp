#include "confighost/DocumentDecoder.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "confighost/ByteOrderMark.h"
#include "confighost/XmlDeclaration.h"
#include "confighost/XmlReader.h"
#include "platform/AsciiCase.h"

namespace confighost {
namespace {

enum class Encoding { Utf8, Utf16LittleEndian, Utf16BigEndian, Latin1, Ascii };

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Where the value of the declaration's pseudo-attribute `name` lies in `text`, when the text opens with a
// declaration that has one: `<?xml` and white space, then name="value" (or 'value') pairs up to `?>`. A declaration
// written otherwise is left for the reader to refuse.
struct Span {
    std::size_t at = 0;
    std::size_t length = 0;
};

std::optional<Span> Declared(std::string_view text, std::string_view wanted) {
    if (!text.starts_with("<?xml") || text.size() < 6 || !IsXmlSpace(text[5])) return std::nullopt;
    const std::size_t end = text.find("?>");
    if (end == std::string_view::npos) return std::nullopt;
    std::size_t at = 5;
    auto skipSpace = [&] {
        while (at < end && IsXmlSpace(text[at])) ++at;
    };
    for (skipSpace(); at < end; skipSpace()) {
        const std::size_t nameAt = at;
        while (at < end && !IsXmlSpace(text[at]) && text[at] != '=') ++at;
        const std::string_view name = text.substr(nameAt, at - nameAt);
        skipSpace();
        if (at >= end || text[at] != '=') return std::nullopt;
        ++at;
        skipSpace();
        if (at >= end || (text[at] != '"' && text[at] != '\'')) return std::nullopt;
        const std::size_t close = text.find(text[at], at + 1);
        if (close == std::string_view::npos || close > end) return std::nullopt;
        if (name == wanted) return Span{at + 1, close - at - 1};
        at = close + 1;
    }
    return std::nullopt;
}

// The encodings expat knows by name; it refuses any other, and UTF-16 in any spelling without a mark.
std::optional<Encoding> ByName(std::string_view name) {
    using namespace std::string_view_literals;
    if (win::EqualsIgnoringAsciiCase(name, "UTF-8"sv)) return Encoding::Utf8;
    if (win::EqualsIgnoringAsciiCase(name, "ISO-8859-1"sv)) return Encoding::Latin1;
    if (win::EqualsIgnoringAsciiCase(name, "US-ASCII"sv)) return Encoding::Ascii;
    return std::nullopt;
}

std::optional<Encoding> EncodingOf(std::string_view bytes) {
    switch (FindByteOrderMark(bytes)) {
        case ByteOrderMark::Utf8:
            return Encoding::Utf8;
        case ByteOrderMark::Utf16LittleEndian:
            return Encoding::Utf16LittleEndian;
        case ByteOrderMark::Utf16BigEndian:
            return Encoding::Utf16BigEndian;
        case ByteOrderMark::None:
            break;
    }
    // Zero bytes at the start are UTF-16 without a mark, which expat would guess and is refused.
    if (bytes.substr(0, 2).find('\0') != std::string_view::npos) return std::nullopt;
    // Until the declaration's end the text is ASCII in every encoding that may follow.
    const std::optional<Span> declared = Declared(bytes, "encoding");
    if (!declared) return Encoding::Utf8;
    return ByName(bytes.substr(declared->at, declared->length));
}

// The characters XML allows anywhere in a document.
bool IsXmlChar(char32_t c) {
    if (c < 0x20) return c == 0x9 || c == 0xA || c == 0xD;
    if (c < 0xD800) return true;
    if (c < 0xE000) return false;
    if (c < 0x10000) return c != 0xFFFE && c != 0xFFFF;
    return c <= 0x10FFFF;
}

std::uint8_t ByteAt(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]);
}

// Each Next* takes the character at `at` and moves past it; false where the bytes are not one.
bool NextUtf8(std::string_view bytes, std::size_t& at, char32_t& c) {
    const std::uint8_t lead = ByteAt(bytes, at);
    if (lead < 0x80) {
        c = lead;
        ++at;
        return true;
    }
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || bytes.size() - at < length) return false;
    c = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const std::uint8_t next = ByteAt(bytes, at + k);
        if ((next & 0xC0) != 0x80) return false;
        c = c << 6 | (next & 0x3F);
    }
    // Overlong forms and encoded surrogates are not UTF-8 (beyond U+10FFFF is not a character).
    if ((length == 3 && c < 0x800) || (length == 4 && c < 0x10000) || (c >= 0xD800 && c < 0xE000)) return false;
    at += length;
    return true;
}

bool NextUtf16Unit(std::string_view bytes, std::size_t& at, bool little, char32_t& unit) {
    if (bytes.size() - at < 2) return false;
    const std::uint8_t first = ByteAt(bytes, at);
    const std::uint8_t second = ByteAt(bytes, at + 1);
    unit = little ? first | second << 8 : first << 8 | second;
    at += 2;
    return true;
}

bool NextUtf16(std::string_view bytes, std::size_t& at, bool little, char32_t& c) {
    if (!NextUtf16Unit(bytes, at, little, c)) return false;
    if (c >= 0xDC00 && c < 0xE000) return false;
    if (c < 0xD800 || c >= 0xDC00) return true;
    char32_t low = 0;
    if (!NextUtf16Unit(bytes, at, little, low) || low < 0xDC00 || low >= 0xE000) return false;
    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    return true;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool Next(Encoding encoding, std::string_view bytes, std::size_t& at, char32_t& c) {
    switch (encoding) {
        case Encoding::Utf8:
            return NextUtf8(bytes, at, c);
        case Encoding::Utf16LittleEndian:
        case Encoding::Utf16BigEndian:
            return NextUtf16(bytes, at, encoding == Encoding::Utf16LittleEndian, c);
        case Encoding::Latin1:
            c = ByteAt(bytes, at++);
            return true;
        case Encoding::Ascii:
            c = ByteAt(bytes, at++);
            return c < 0x80;
    }
    return false;
}

bool Transcode(Encoding encoding, std::string_view bytes, std::string& text) {
    text.clear();
    text.reserve(encoding == Encoding::Utf8 ? bytes.size() : bytes.size() / 2 * 3);
    for (std::size_t at = 0; at < bytes.size();) {
        char32_t c = 0;
        if (!Next(encoding, bytes, at, c) || !IsXmlChar(c)) return false;
        AppendUtf8(text, c);
    }
    return true;
}

// The declaration no longer describes the text, which is UTF-8 now; the reader would go by it (or refuse
// a name it does not know), so it is made to say UTF-8.
void DeclareUtf8(std::string& text) {
    if (const std::optional<Span> declared = Declared(text, "encoding"))
        text.replace(declared->at, declared->length, "UTF-8");
}

// What XML 1.0 refuses in the declaration that the reader, handed the decoded text, could not see (the
// mark is gone by then) or might let through: a version other than 1.x, an encoding the mark contradicts.
// The reason, or null when the declaration fits.
const char* DeclarationFault(std::string_view text, ByteOrderMark mark) {
    const std::optional<Span> version = Declared(text, "version");
    if (version && !IsXml1Version(text.substr(version->at, version->length))) return RefusedVersion;
    const std::optional<Span> encoding = Declared(text, "encoding");
    if (encoding && !EncodingFitsMark(mark, text.substr(encoding->at, encoding->length)))
        return RefusedMarkContradiction;
    return nullptr;
}

win::HRESULT Refuse(ConfigFault& fault, const char* reason) {
    fault.reason = reason;
    return win::HRESULT_INVALID_DATA;
}

}  // namespace

win::HRESULT DecodeDocument(const FileBytes& bytes, std::string& text, ConfigFault& fault) {
    const std::string_view whole(bytes.data(), bytes.size());
    const std::optional<Encoding> encoding = EncodingOf(whole);
    if (!encoding) return Refuse(fault, RefusedEncoding);
    const ByteOrderMark mark = FindByteOrderMark(whole);
    if (!Transcode(*encoding, whole.substr(SizeOf(mark)), text)) return Refuse(fault, RefusedCharacter);
    // A second mark is a character before the document, which XML does not allow there; a reader handed
    // the text could take it for the mark.
    if (text.starts_with("\xEF\xBB\xBF")) return Refuse(fault, RefusedCharacter);
    if (const char* declarationFault = DeclarationFault(text, mark)) return Refuse(fault, declarationFault);
    DeclareUtf8(text);
    return win::S_OK;
}

}  // namespace confighost
