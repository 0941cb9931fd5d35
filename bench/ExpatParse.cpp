// bench_expat_parse FILE: the parse alone, as the configuration host's reader (confighost/ExpatXmlReader.cpp)
// runs expat: namespaces on, names reported with their prefixes, the file read in pieces straight into the
// parser's buffer, and handlers that do nothing. The benchmark times it beside the floor and the agent, so
// that what the parser costs can be told apart from what the host builds and the agent does. Exits 1 when
// the file is not well-formed.
#include <expat.h>

#include <cstdio>

namespace {

constexpr int PieceBytes = 256 * 1024;

void XMLCALL StartElement(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL EndElement(void*, const XML_Char*) {}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_expat_parse FILE\n");
        return 2;
    }
    std::FILE* file = std::fopen(argv[1], "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "bench_expat_parse: cannot open %s\n", argv[1]);
        return 2;
    }
    XML_Parser parser = XML_ParserCreateNS(nullptr, '\x01');
    XML_SetReturnNSTriplet(parser, XML_TRUE);
    XML_SetElementHandler(parser, StartElement, EndElement);
    int status = 0;
    for (;;) {
        void* piece = XML_GetBuffer(parser, PieceBytes);
        const std::size_t got = piece == nullptr ? 0 : std::fread(piece, 1, PieceBytes, file);
        if (piece == nullptr || XML_ParseBuffer(parser, static_cast<int>(got), got == 0) != XML_STATUS_OK) {
            std::fprintf(stderr, "bench_expat_parse: %s\n", XML_ErrorString(XML_GetErrorCode(parser)));
            status = 1;
            break;
        }
        if (got == 0) break;
    }
    XML_ParserFree(parser);
    std::fclose(file);
    return status;
}
