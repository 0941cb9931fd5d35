#include <pugixml.hpp>

#include <string>
#include <string_view>

#include "confighost/XmlReader.h"
#include "platform/Utf.h"

namespace confighost {
namespace {

struct Encoded {
    pugi::xml_encoding encoding;
    std::size_t bomSize;
};

// A byte-order mark decides; without one the text is UTF-8, whatever its declaration says.
Encoded DetectEncoding(const std::vector<char>& bytes) {
    auto startsWith = [&](std::string_view bom) {
        return bytes.size() >= bom.size() && std::string_view(bytes.data(), bom.size()) == bom;
    };
    if (startsWith("\xEF\xBB\xBF")) return {pugi::encoding_utf8, 3};
    if (startsWith("\xFF\xFE")) return {pugi::encoding_utf16_le, 2};
    if (startsWith("\xFE\xFF")) return {pugi::encoding_utf16_be, 2};
    return {pugi::encoding_utf8, 0};
}

// pugixml holds UTF-8; each text is converted once, into a buffer that is reused from text to text.
void ToUtf16(const char* text, std::u16string& out) {
    const std::string_view utf8(text);
    out.resize(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 0x80) {
            out = win::Utf8ToUtf16(utf8);
            return;
        }
        out[i] = byte;
    }
}

class Walker {
public:
    explicit Walker(ModelBuilder& builder) : builder_(builder) {}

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
        ToUtf16(element.name(), name_);
        if (!builder_.BeginElement(name_)) return false;
        for (pugi::xml_attribute attribute : element.attributes()) {
            ToUtf16(attribute.name(), name_);
            ToUtf16(attribute.value(), value_);
            builder_.AddAttribute(name_, value_);
        }
        return true;
    }

    ModelBuilder& builder_;
    std::u16string name_;
    std::u16string value_;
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

win::HRESULT ReadXml(std::vector<char>& bytes, ModelBuilder& builder) {
    const Encoded encoded = DetectEncoding(bytes);
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer_inplace(bytes.data() + encoded.bomSize, bytes.size() - encoded.bomSize,
                                     pugi::parse_default | pugi::parse_fragment, encoded.encoding);
    if (!parsed) return win::HRESULT_INVALID_DATA;
    const pugi::xml_node root = SoleDocumentElement(document);
    if (!root) return win::HRESULT_INVALID_DATA;
    Walker(builder).Walk(root);
    return builder.WellFormed() ? win::S_OK : win::HRESULT_INVALID_DATA;
}

}  // namespace confighost
