#include "confighost/XmlDeclaration.h"

#include <algorithm>

#include "platform/AsciiCase.h"

namespace confighost {

bool IsXml1Version(std::string_view version) {
    if (!version.starts_with("1.") || version.size() == 2) return false;
    return std::all_of(version.begin() + 2, version.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool EncodingFitsMark(ByteOrderMark mark, std::string_view encoding) {
    using namespace std::string_view_literals;
    switch (mark) {
        case ByteOrderMark::Utf8:
            return win::EqualsIgnoringAsciiCase(encoding, "UTF-8"sv);
        case ByteOrderMark::Utf16LittleEndian:
            return !win::EqualsIgnoringAsciiCase(encoding, "UTF-16BE"sv);
        case ByteOrderMark::Utf16BigEndian:
            return !win::EqualsIgnoringAsciiCase(encoding, "UTF-16LE"sv);
        case ByteOrderMark::None:
            break;
    }
    return true;
}

}  // namespace confighost
