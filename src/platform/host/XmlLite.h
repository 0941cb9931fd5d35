// XmlLite, the XML reader that Windows has (xmllite.dll), as the Windows build of the configuration host
// reads with it: forward only, over a whole document held in memory as UTF-8. Implemented for the
// Windows build only; the POSIX build of the host reads with expat.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/WinTypes.h"

namespace win::xmllite {

enum class Node {
    Element,     // a start tag, or an empty-element tag (IsEmptyElement)
    EndElement,  // an end tag; an empty-element tag has none
    Text,        // character data, references replaced, or a CDATA section
    Other,       // declaration, white space, comment, processing instruction
};

class Reader {
public:
    // A reader over `document` (UTF-8 without a byte-order mark), which must outlive the reader.
    // Elements may nest without limit; a document type declaration is refused, and nothing outside the
    // document is fetched. Fails with the system's HRESULT when xmllite.dll is missing or cannot take the
    // input.
    static HRESULT Open(std::string_view document, std::unique_ptr<Reader>& reader);

    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader();

    // The next node: S_OK, S_FALSE at the end of the document, or a failure where it is not well-formed.
    HRESULT Read(Node& node);
    bool IsEmptyElement();
    // Whether this XmlLite lets a character reference to a character XML does not allow through in an
    // element's text, handing it back as written ("a&#1;b"), as Wine's does, where Windows' refuses the
    // document. Learnt once, from a probe.
    bool LeavesBadTextReferences() const;
    // Where the current node begins in the document: its line, and its place in the line.
    HRESULT Place(std::uint32_t& line, std::uint32_t& column);
    // The name of the current element or attribute, prefix included, valid until the reader moves on.
    HRESULT Name(std::u16string_view& name);
    // The value of the current attribute (references replaced and white space normalized) or text node.
    HRESULT Value(std::u16string_view& value);
    // Moves through the attributes of the current element: S_FALSE when there is no (further) one.
    HRESULT MoveToFirstAttribute();
    HRESULT MoveToNextAttribute();

private:
    struct Native;
    explicit Reader(std::unique_ptr<Native> native);
    std::unique_ptr<Native> native_;
};

}  // namespace win::xmllite
