#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>

#include "confighost/NameShape.h"
#include "confighost/XmlReader.h"
#include "platform/Utf.h"

namespace confighost {
namespace {

struct Encoded {
    pugi::xml_encoding encoding;
    std::size_t bomSize;
};

// A byte-order mark decides; without one the text is UTF-8, whatever its declaration says.
Encoded DetectEncoding(const FileBytes& bytes) {
    auto startsWith = [&](std::string_view bom) {
        return bytes.size() >= bom.size() && std::string_view(bytes.data(), bom.size()) == bom;
    };
    if (startsWith("\xEF\xBB\xBF")) return {pugi::encoding_utf8, 3};
    if (startsWith("\xFF\xFE")) return {pugi::encoding_utf16_le, 2};
    if (startsWith("\xFE\xFF")) return {pugi::encoding_utf16_be, 2};
    return {pugi::encoding_utf8, 0};
}

// pugixml holds UTF-8 and the model UTF-16. A file repeats a few dozen names millions of times, so the
// names met lately are kept converted, by their shape; a name is converted again only when another took
// its slot.
class NameConverter {
public:
    // Valid until the next call.
    std::u16string_view ToUtf16(const char* text) {
        const std::string_view utf8(text);
        Entry& entry = entries_[NameShapeSlot<SlotBits>(utf8)];
        if (entry.utf8 != utf8) {
            entry.utf8 = utf8;
            entry.utf16.resize(utf8.size());
            if (!win::WidenAscii(utf8, entry.utf16.data())) entry.utf16 = win::Utf8ToUtf16(utf8);
        }
        return entry.utf16;
    }

private:
    struct Entry {
        std::string utf8;
        std::u16string utf16;
    };
    static constexpr int SlotBits = 7;
    std::array<Entry, std::size_t{1} << SlotBits> entries_;
};

// XML allows no control character but tab, line feed and carriage return, written or as a reference;
// pugixml lets references to them through. Such a value makes the file malformed, as it does for the
// configuration system, so no U+0001 or U+0002 can reach a record and break the stream's framing.
// Every value of a large file passes here, so eight bytes are looked at together until a word may hold a
// byte below 0x20 (tab, line feed and carriage return included); from there on, one at a time.
bool IsXmlText(std::string_view text) {
    const std::size_t length = text.size();
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if (((word - 0x2020202020202020ull) & ~word & 0x8080808080808080ull) != 0) break;
    }
    for (; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
    }
    return true;
}

class Walker {
public:
    explicit Walker(ModelBuilder& builder) : builder_(builder) {}

    // False once a value held a character that XML does not allow.
    bool WellFormed() const { return wellFormed_; }

    // Depth-first without recursion, so that deeply nested input cannot exhaust the stack.
    void Walk(pugi::xml_node root) {
        pugi::xml_node current = root;
        bool descend = Begin(current);
        for (;;) {
            if (descend) {
                if (pugi::xml_node child = FirstElement(current.first_child())) {
                    current = child;
                    descend = Begin(current);
                    continue;
                }
                builder_.EndElement();
            }
            for (;;) {
                if (current == root) return;
                if (pugi::xml_node next = FirstElement(current.next_sibling())) {
                    current = next;
                    descend = Begin(current);
                    break;
                }
                current = current.parent();
                builder_.EndElement();
            }
        }
    }

private:
    static pugi::xml_node FirstElement(pugi::xml_node node) {
        while (node && node.type() != pugi::node_element) node = node.next_sibling();
        return node;
    }

    bool Begin(pugi::xml_node element) {
        if (!builder_.BeginElement(names_.ToUtf16(element.name()))) {
            if (builder_.SkippedNeedsChecking()) CheckSkipped(element);
            return false;
        }
        for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
             attribute = attribute.next_attribute()) {
            const std::string_view value = attribute.value();
            if (!IsXmlText(value)) wellFormed_ = false;
            builder_.AddAttribute(names_.ToUtf16(attribute.name()), value);
        }
        return true;
    }

    // The content of a section left out for the one asked for, refused where building it would be.
    void CheckSkipped(pugi::xml_node top) {
        pugi::xml_node current = top;
        for (;;) {
            if (!AttributesWellFormed(current)) {
                wellFormed_ = false;
                return;
            }
            if (pugi::xml_node child = FirstElement(current.first_child())) {
                current = child;
                continue;
            }
            for (;;) {
                if (current == top) return;
                if (pugi::xml_node next = FirstElement(current.next_sibling())) {
                    current = next;
                    break;
                }
                current = current.parent();
            }
        }
    }

    // No value with a character XML does not allow, and no name written twice (as UTF-16, as the builder
    // compares them): against the names before it for the few attributes an element has, by a set for
    // many. A skipped section is most of the file when the pools are asked for, so this is one pass.
    static bool AttributesWellFormed(pugi::xml_node element) {
        Name names[PairwiseLimit];
        std::size_t count = 0;
        for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
             attribute = attribute.next_attribute()) {
            if (count == PairwiseLimit) return ManyAttributesWellFormed(element);
            if (!IsXmlText(attribute.value())) return false;
            const Name name = NameOf(attribute.name());
            for (std::size_t i = 0; i < count; ++i)
                if (SameName(names[i], name)) return false;
            names[count++] = name;
        }
        return true;
    }

    static bool ManyAttributesWellFormed(pugi::xml_node element) {
        std::unordered_set<std::u16string> names;
        for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
             attribute = attribute.next_attribute()) {
            if (!IsXmlText(attribute.value())) return false;
            if (!names.insert(win::Utf8ToUtf16(attribute.name())).second) return false;
        }
        return true;
    }

    // Left uninitialized in the array above until an attribute fills it.
    struct Name {
        const char* text;
        bool ascii;
    };

    static Name NameOf(const char* text) { return {text, win::IsAscii(text)}; }

    // Different bytes are the same name only when ill-formed UTF-8 in both decodes to the same text: an
    // ASCII name decodes to itself, and no other bytes decode to ASCII.
    static bool SameName(const Name& a, const Name& b) {
        if (std::strcmp(a.text, b.text) == 0) return true;
        return !a.ascii && !b.ascii && win::Utf8ToUtf16(a.text) == win::Utf8ToUtf16(b.text);
    }

    static constexpr std::size_t PairwiseLimit = 16;

    ModelBuilder& builder_;
    bool wellFormed_ = true;
    NameConverter names_;
};

// pugixml accepts text and further elements beside the document element; XML does not. Parsed as a
// fragment, the document keeps them, so they can be refused here.
pugi::xml_node SoleDocumentElement(const pugi::xml_document& document) {
    pugi::xml_node element;
    for (pugi::xml_node node : document.children()) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) return {};
        if (node.type() != pugi::node_element) continue;
        if (element) return {};
        element = node;
    }
    return element;
}

}  // namespace

win::HRESULT ReadXml(FileBytes& bytes, ModelBuilder& builder) {
    const Encoded encoded = DetectEncoding(bytes);
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer_inplace(bytes.data() + encoded.bomSize, bytes.size() - encoded.bomSize,
                                     pugi::parse_default | pugi::parse_fragment, encoded.encoding);
    if (!parsed) return win::HRESULT_INVALID_DATA;
    const pugi::xml_node root = SoleDocumentElement(document);
    if (!root) return win::HRESULT_INVALID_DATA;
    Walker walker(builder);
    walker.Walk(root);
    return walker.WellFormed() && builder.WellFormed() ? win::S_OK : win::HRESULT_INVALID_DATA;
}

}  // namespace confighost
