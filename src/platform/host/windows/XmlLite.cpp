#include "platform/host/XmlLite.h"

#include <utility>

#include "platform/windows/SystemHeaders.h"

#include <objbase.h>
#include <shlwapi.h>
#include <xmllite.h>

namespace win::xmllite {
namespace {

// The compiler's libraries have no import library for xmllite.dll, and a system without it should
// refuse the configuration rather than fail to load the host: its two functions are looked up.
using CreateReader = ::HRESULT(WINAPI*)(const ::IID&, void**, ::IMalloc*);
using CreateInput = ::HRESULT(WINAPI*)(::IUnknown*, ::IMalloc*, const wchar_t*, ::BOOL, const wchar_t*, ::IUnknown**);

struct Library {
    CreateReader createReader = nullptr;
    CreateInput createInput = nullptr;
};

template <typename Function>
Function Find(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

// Loaded once from the system folder only, and kept for the life of the process.
const Library& XmlLiteLibrary() {
    static const Library library = [] {
        Library found;
        const HMODULE module = ::LoadLibraryExW(L"xmllite.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (module == nullptr) return found;
        found.createReader = Find<CreateReader>(module, "CreateXmlReader");
        found.createInput = Find<CreateInput>(module, "CreateXmlReaderInputWithEncodingName");
        return found;
    }();
    return library;
}

template <typename Interface>
struct Released {
    Interface* pointer = nullptr;
    Released() = default;
    Released(const Released&) = delete;
    Released& operator=(const Released&) = delete;
    ~Released() {
        if (pointer != nullptr) pointer->Release();
    }
};

HRESULT Configure(::IXmlReader& reader) {
    // The configuration host builds its model without recursion, so depth is no danger to it; the
    // reader's default limit would refuse files that the POSIX build reads.
    if (::HRESULT hr = reader.SetProperty(XmlReaderProperty_MaxElementDepth, 0); FAILED(hr)) return hr;
    // A document type declaration is refused, as the reader does by default and as the POSIX build
    // does: its entities could expand without bound. Nothing outside the document is ever read, since
    // the reader has no resolver.
    return reader.SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit);
}

std::u16string_view View(const wchar_t* text, ::UINT length) {
    return {reinterpret_cast<const char16_t*>(text), length};
}

}  // namespace

struct Reader::Native {
    Released<::IXmlReader> reader;
};

Reader::Reader(std::unique_ptr<Native> native) : native_(std::move(native)) {}

Reader::~Reader() = default;

// UTF-8 rather than UTF-16: Wine's XmlLite loses its place in UTF-16 input longer than its buffer.
HRESULT Reader::Open(std::string_view document, std::unique_ptr<Reader>& out) {
    const Library& library = XmlLiteLibrary();
    if (library.createReader == nullptr || library.createInput == nullptr)
        return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
    if (document.size() > 0xFFFFFFFFu) return E_OUTOFMEMORY;
    Released<::IStream> stream;
    stream.pointer =
        ::SHCreateMemStream(reinterpret_cast<const BYTE*>(document.data()), static_cast<::UINT>(document.size()));
    if (stream.pointer == nullptr) return E_OUTOFMEMORY;
    // Not a hint: the text is UTF-8.
    Released<::IUnknown> input;
    if (::HRESULT hr = library.createInput(stream.pointer, nullptr, L"utf-8", FALSE, nullptr, &input.pointer);
        FAILED(hr))
        return hr;
    auto native = std::make_unique<Native>();
    if (::HRESULT hr =
            library.createReader(__uuidof(::IXmlReader), reinterpret_cast<void**>(&native->reader.pointer), nullptr);
        FAILED(hr))
        return hr;
    if (::HRESULT hr = Configure(*native->reader.pointer); FAILED(hr)) return hr;
    if (::HRESULT hr = native->reader.pointer->SetInput(input.pointer); FAILED(hr)) return hr;
    out.reset(new Reader(std::move(native)));
    return S_OK;
}

HRESULT Reader::Read(Node& node) {
    ::XmlNodeType type = XmlNodeType_None;
    const ::HRESULT hr = native_->reader.pointer->Read(&type);
    if (hr != S_OK) return hr;
    node = type == XmlNodeType_Element                             ? Node::Element
           : type == XmlNodeType_EndElement                        ? Node::EndElement
           : type == XmlNodeType_Text || type == XmlNodeType_CDATA ? Node::Text
                                                                   : Node::Other;
    return S_OK;
}

bool Reader::LeavesBadTextReferences() const {
    static const bool keeps = [] {
        static constexpr std::string_view probe = "<a>x&#1;y</a>";
        std::unique_ptr<Reader> reader;
        if (FAILED(Open(probe, reader))) return false;
        Node node = Node::Other;
        while (reader->Read(node) == S_OK) {
            if (node != Node::Text) continue;
            std::u16string_view value;
            return SUCCEEDED(reader->Value(value)) && value.find(u"&#1;") != std::u16string_view::npos;
        }
        return false;
    }();
    return keeps;
}

bool Reader::IsEmptyElement() {
    return native_->reader.pointer->IsEmptyElement() != FALSE;
}

HRESULT Reader::Place(std::uint32_t& line, std::uint32_t& column) {
    ::UINT lineNumber = 0;
    ::UINT linePosition = 0;
    if (::HRESULT hr = native_->reader.pointer->GetLineNumber(&lineNumber); FAILED(hr)) return hr;
    if (::HRESULT hr = native_->reader.pointer->GetLinePosition(&linePosition); FAILED(hr)) return hr;
    line = lineNumber;
    column = linePosition;
    return S_OK;
}

HRESULT Reader::Name(std::u16string_view& name) {
    const wchar_t* text = nullptr;
    ::UINT length = 0;
    const ::HRESULT hr = native_->reader.pointer->GetQualifiedName(&text, &length);
    if (SUCCEEDED(hr)) name = View(text, length);
    return hr;
}

HRESULT Reader::Value(std::u16string_view& value) {
    const wchar_t* text = nullptr;
    ::UINT length = 0;
    const ::HRESULT hr = native_->reader.pointer->GetValue(&text, &length);
    if (SUCCEEDED(hr)) value = View(text, length);
    return hr;
}

HRESULT Reader::MoveToFirstAttribute() {
    return native_->reader.pointer->MoveToFirstAttribute();
}

HRESULT Reader::MoveToNextAttribute() {
    return native_->reader.pointer->MoveToNextAttribute();
}

}  // namespace win::xmllite
