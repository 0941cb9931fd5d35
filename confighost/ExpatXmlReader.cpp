// confighost::ReadXml for the POSIX build: expat, a conforming XML 1.0 parser with namespaces, fed the
// file in pieces as it is read. The builder takes each element as expat reports it, so the file is never
// held whole and no tree of it is made; what the builder leaves out is still parsed, and so checked, as
// strictly as what it keeps.
#include <expat.h>

#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "confighost/ByteOrderMark.h"
#include "confighost/ExpatNames.h"
#include "confighost/XmlDeclaration.h"
#include "confighost/XmlReader.h"

namespace confighost {
namespace {

// Read straight into the parser's buffer; large enough that reading costs few calls.
constexpr std::size_t PieceBytes = 256 * 1024;

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using UniqueParser = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserFree>;

// The file's first bytes choose how expat reads it. A byte-order mark decides, whatever the declaration
// says. Without one, expat goes by the declaration: UTF-8 (also when there is none), ISO-8859-1 or
// US-ASCII; it refuses any other, UTF-16 included. A zero in the first two bytes would make expat take
// the file for UTF-16 without a mark, which is refused: without a mark the text is of single bytes.
bool ChooseEncoding(XML_Parser parser, ByteOrderMark mark, std::string_view start) {
    switch (mark) {
        case ByteOrderMark::Utf8:
            return XML_SetEncoding(parser, "UTF-8") == XML_STATUS_OK;
        case ByteOrderMark::Utf16LittleEndian:
        case ByteOrderMark::Utf16BigEndian:
            return XML_SetEncoding(parser, "UTF-16") == XML_STATUS_OK;
        case ByteOrderMark::None:
            break;
    }
    return start.substr(0, 2).find('\0') == std::string_view::npos;
}

class ExpatReader {
public:
    ExpatReader(XML_Parser parser, ModelBuilder& builder) : parser_(parser), builder_(builder) {
        XML_SetUserData(parser, this);
        XML_SetReturnNSTriplet(parser, XML_TRUE);
        XML_SetElementHandler(parser, Guarded<&ExpatReader::StartElement>, Guarded<&ExpatReader::EndElement>);
        XML_SetStartNamespaceDeclHandler(parser, Guarded<&ExpatReader::NamespaceDeclaration>);
        XML_SetStartDoctypeDeclHandler(parser, Guarded<&ExpatReader::DocumentType>);
        XML_SetXmlDeclHandler(parser, Guarded<&ExpatReader::Declaration>);
    }

    win::HRESULT Read(ConfigFile& file, ConfigFault& fault) {
        for (bool first = true;; first = false) {
            void* piece = XML_GetBuffer(parser_, static_cast<int>(PieceBytes));
            if (piece == nullptr) return win::E_OUTOFMEMORY;
            std::size_t got = 0;
            if (win::HRESULT read = file.Read(static_cast<char*>(piece), PieceBytes, got); win::FAILED(read)) {
                fault.reason = file.FailureReason();
                return read;
            }
            if (first && !Start(std::string_view(static_cast<const char*>(piece), got))) {
                fault.reason = RefusedEncoding;
                return win::HRESULT_INVALID_DATA;
            }
            const bool last = got == 0;
            if (XML_ParseBuffer(parser_, static_cast<int>(got), last) != XML_STATUS_OK) return Refused(fault);
            if (!last) continue;
            if (builder_.WellFormed()) return win::S_OK;
            fault.reason = RefusedRepeatedAttribute;
            return win::HRESULT_INVALID_DATA;
        }
    }

private:
    bool Start(std::string_view start) {
        mark_ = FindByteOrderMark(start);
        return ChooseEncoding(parser_, mark_, start);
    }

    // expat is C: nothing may be thrown through it. The first failure stops the parser and is raised
    // again once expat has returned.
    template <auto Handler, typename... Args>
    static void XMLCALL Guarded(void* self, Args... args) {
        auto& reader = *static_cast<ExpatReader*>(self);
        if (reader.failure_) return;
        try {
            (reader.*Handler)(args...);
        } catch (...) {
            reader.failure_ = std::current_exception();
            XML_StopParser(reader.parser_, XML_FALSE);
        }
    }

    // Where expat stopped, and why: in its own words, or the host's where a handler stopped it.
    win::HRESULT Refused(ConfigFault& fault) const {
        if (failure_) std::rethrow_exception(failure_);
        const XML_Error error = XML_GetErrorCode(parser_);
        fault.reason = stopReason_ != nullptr ? stopReason_ : XML_ErrorString(error);
        fault.line = static_cast<std::uint32_t>(XML_GetCurrentLineNumber(parser_));
        fault.column = static_cast<std::uint32_t>(XML_GetCurrentColumnNumber(parser_) + 1);
        return error == XML_ERROR_NO_MEMORY ? win::E_OUTOFMEMORY : win::HRESULT_INVALID_DATA;
    }

    void Stop(const char* reason) {
        stopReason_ = reason;
        XML_StopParser(parser_, XML_FALSE);
    }

    void StartElement(const XML_Char* name, const XML_Char** attributes) {
        if (skipDepth_ != 0) {
            ++skipDepth_;
            return;
        }
        if (!builder_.BeginElement(names_.ToUtf16(name))) {
            skipDepth_ = 1;
            declarations_.clear();
            return;
        }
        AddDeclarations();
        for (; *attributes != nullptr; attributes += 2)
            builder_.AddAttribute(names_.ToUtf16(attributes[0]), attributes[1]);
    }

    void EndElement(const XML_Char*) {
        if (skipDepth_ != 0) {
            --skipDepth_;
            return;
        }
        builder_.EndElement();
    }

    // expat takes namespace declarations out of the attributes and reports them before their element;
    // they are attributes as written all the same (xmlns="..." and xmlns:prefix="...").
    void NamespaceDeclaration(const XML_Char* prefix, const XML_Char* uri) {
        if (skipDepth_ != 0) return;
        std::string name = "xmlns";
        if (prefix != nullptr) name.append(":").append(prefix);
        declarations_.emplace_back(std::move(name), uri != nullptr ? uri : "");
    }

    void AddDeclarations() {
        for (const auto& [name, uri] : declarations_) builder_.AddAttribute(names_.ToUtf16(name), uri);
        declarations_.clear();
    }

    // A document type declaration could define entities that expand without bound, and the configuration
    // system's readers refuse one by default: the file is refused before anything in it is read.
    void DocumentType(const XML_Char*, const XML_Char*, const XML_Char*, int) { Stop(RefusedDocumentType); }

    // expat takes any version, and a byte-order mark decides the encoding before the declaration is read:
    // what XML 1.0 refuses in the declaration is refused here, before any element.
    void Declaration(const XML_Char* version, const XML_Char* encoding, int) {
        if (version == nullptr || !IsXml1Version(version)) return Stop(RefusedVersion);
        if (encoding != nullptr && !EncodingFitsMark(mark_, encoding)) Stop(RefusedMarkContradiction);
    }

    XML_Parser parser_;
    ModelBuilder& builder_;
    ExpatNames names_;
    std::vector<std::pair<std::string, std::string>> declarations_;  // of the element about to start
    std::size_t skipDepth_ = 0;                                      // how deep inside an element the builder refused
    ByteOrderMark mark_ = ByteOrderMark::None;
    const char* stopReason_ = nullptr;  // the host's reason, when a handler stopped the parser
    std::exception_ptr failure_;
};

}  // namespace

win::HRESULT ReadXml(ConfigFile& file, ModelBuilder& builder, ConfigFault& fault) {
    const UniqueParser parser(XML_ParserCreateNS(nullptr, NamespaceSeparator));
    if (!parser) return win::E_OUTOFMEMORY;
    ExpatReader reader(parser.get(), builder);
    return reader.Read(file, fault);
}

}  // namespace confighost
