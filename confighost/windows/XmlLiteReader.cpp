// confighost::ReadXml for the Windows build: XmlLite, the reader the system has, fed the text that the
// POSIX build's reader sees (decoded by the same rules), so that both builds answer alike.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "confighost/XmlReader.h"
#include "platform/Utf.h"
#include "platform/XmlLite.h"

namespace confighost {
namespace {

using win::xmllite::Node;
using win::xmllite::Reader;

// A byte-order mark decides; without one the text is UTF-8. Ill-formed UTF-8 becomes U+FFFD, and an
// odd byte at the end of UTF-16 is dropped, as in the POSIX build.
std::u16string DecodeDocument(const FileBytes& bytes) {
    auto startsWith = [&](std::string_view bom) {
        return bytes.size() >= bom.size() && std::string_view(bytes.data(), bom.size()) == bom;
    };
    if (startsWith("\xEF\xBB\xBF")) return win::Utf8ToUtf16(std::string_view(bytes.data() + 3, bytes.size() - 3));
    const bool little = startsWith("\xFF\xFE");
    if (!little && !startsWith("\xFE\xFF")) return win::Utf8ToUtf16(std::string_view(bytes.data(), bytes.size()));
    std::u16string text((bytes.size() - 2) / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto first = static_cast<std::uint8_t>(bytes[2 + 2 * i]);
        const auto second = static_cast<std::uint8_t>(bytes[3 + 2 * i]);
        text[i] = static_cast<char16_t>(little ? first | second << 8 : first << 8 | second);
    }
    return text;
}

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The declaration's encoding no longer describes the text, which is UTF-8 now; the reader would go by it
// (or refuse a name it does not know), so it is made to say UTF-8. Anything unexpected is left for the
// reader to judge.
void DeclareUtf8(std::string& text) {
    if (text.rfind("<?xml", 0) != 0 || text.size() < 6 || !IsXmlSpace(text[5])) return;
    const std::size_t end = text.find("?>");
    if (end == std::string::npos) return;
    std::size_t at = std::string_view(text.data(), end).find("encoding");
    if (at == std::string::npos) return;
    at += 8;
    while (at < end && IsXmlSpace(text[at])) ++at;
    if (at >= end || text[at] != '=') return;
    ++at;
    while (at < end && IsXmlSpace(text[at])) ++at;
    if (at >= end || (text[at] != '"' && text[at] != '\'')) return;
    const std::size_t close = text.find(text[at], at + 1);
    if (close == std::string::npos || close > end) return;
    text.replace(at + 1, close - at - 1, "UTF-8");
}

// XML allows no control character but tab, line feed and carriage return, written or as a reference.
// Such a value makes the file malformed, as in the POSIX build, whatever the system's reader let through:
// no U+0001 or U+0002 can reach a record and break the stream's framing.
bool IsXmlText(std::u16string_view text) {
    for (char16_t c : text)
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') return false;
    return true;
}

class Walker {
public:
    Walker(Reader& reader, ModelBuilder& builder) : reader_(reader), builder_(builder) {}

    // False once a value held a character that XML does not allow, or a skipped element that must be
    // checked had an attribute written twice.
    bool WellFormed() const { return wellFormed_; }

    win::HRESULT Walk() {
        Node node = Node::Other;
        win::HRESULT hr;
        while ((hr = reader_.Read(node)) == win::S_OK) {
            if (node == Node::Element) hr = Begin();
            if (node == Node::EndElement) End();
            if (win::FAILED(hr)) return hr;
        }
        return hr;
    }

private:
    win::HRESULT Begin() {
        const bool empty = reader_.IsEmptyElement();
        if (skipDepth_ != 0) {
            if (!empty) ++skipDepth_;
            return checkSkipped_ ? CheckAttributes() : win::S_OK;
        }
        std::u16string_view name;
        if (win::HRESULT hr = reader_.Name(name); win::FAILED(hr)) return hr;
        if (!builder_.BeginElement(name)) return Skip(empty);
        if (win::HRESULT hr = AddAttributes(); win::FAILED(hr)) return hr;
        if (empty) builder_.EndElement();
        return win::S_OK;
    }

    // The builder wants nothing of this element: its subtree is read past, unreported, and checked where
    // the builder asks for it (a section left out for the one asked for must be as well-formed as when
    // it is built).
    win::HRESULT Skip(bool empty) {
        checkSkipped_ = builder_.SkippedNeedsChecking();
        if (!empty) skipDepth_ = 1;
        const win::HRESULT checked = checkSkipped_ ? CheckAttributes() : win::S_OK;
        if (empty) checkSkipped_ = false;
        return checked;
    }

    void End() {
        if (skipDepth_ == 0) {
            builder_.EndElement();
            return;
        }
        if (--skipDepth_ == 0) checkSkipped_ = false;
    }

    win::HRESULT AddAttributes() {
        for (win::HRESULT hr = reader_.MoveToFirstAttribute(); hr != win::S_FALSE; hr = reader_.MoveToNextAttribute()) {
            if (win::FAILED(hr)) return hr;
            std::u16string_view name, value;
            if (win::HRESULT named = reader_.Name(name); win::FAILED(named)) return named;
            if (win::HRESULT valued = reader_.Value(value); win::FAILED(valued)) return valued;
            if (!IsXmlText(value)) wellFormed_ = false;
            builder_.AddAttribute(name, win::Utf16ToUtf8(value));
        }
        return win::S_OK;
    }

    // What the builder would refuse of an element it built: a value with a character XML does not allow,
    // or an attribute name written twice.
    win::HRESULT CheckAttributes() {
        names_.clear();
        for (win::HRESULT hr = reader_.MoveToFirstAttribute(); hr != win::S_FALSE; hr = reader_.MoveToNextAttribute()) {
            if (win::FAILED(hr)) return hr;
            std::u16string_view name, value;
            if (win::HRESULT named = reader_.Name(name); win::FAILED(named)) return named;
            if (win::HRESULT valued = reader_.Value(value); win::FAILED(valued)) return valued;
            if (!IsXmlText(value) || !names_.emplace(name).second) wellFormed_ = false;
        }
        return win::S_OK;
    }

    Reader& reader_;
    ModelBuilder& builder_;
    std::size_t skipDepth_ = 0;  // how deep inside an element the builder refused
    bool checkSkipped_ = false;  // whether the elements being skipped are checked
    bool wellFormed_ = true;
    std::unordered_set<std::u16string> names_;  // the attribute names of the element being checked
};

// Whatever the reader refuses is input that is not well-formed, unless it ran out of memory.
win::HRESULT Refused(win::HRESULT hr) {
    return hr == win::E_OUTOFMEMORY ? hr : win::HRESULT_INVALID_DATA;
}

}  // namespace

win::HRESULT ReadXml(ConfigFile& file, ModelBuilder& builder) {
    std::string document;
    {
        // The file's bytes are not needed once decoded; a large file is held in few copies at a time.
        FileBytes bytes;
        if (win::HRESULT read = file.ReadAll(bytes); win::FAILED(read)) return read;
        document = win::Utf16ToUtf8(DecodeDocument(bytes));
    }
    // No document element at all; asked for a stream of no bytes, the system may answer "no memory".
    if (document.empty()) return win::HRESULT_INVALID_DATA;
    DeclareUtf8(document);
    std::unique_ptr<Reader> reader;
    if (win::HRESULT opened = Reader::Open(document, reader); win::FAILED(opened)) return opened;
    Walker walker(*reader, builder);
    if (win::HRESULT walked = walker.Walk(); win::FAILED(walked)) return Refused(walked);
    return walker.WellFormed() && builder.WellFormed() ? win::S_OK : win::HRESULT_INVALID_DATA;
}

}  // namespace confighost
