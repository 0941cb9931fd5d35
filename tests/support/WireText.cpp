#include "support/WireText.h"

#include "records/StreamFormat.h"

namespace wiretext {
namespace {

std::u16string Join(std::initializer_list<std::u16string_view> pieces, char16_t separator) {
    std::u16string out;
    for (auto piece = pieces.begin(); piece != pieces.end(); ++piece) {
        if (piece != pieces.begin()) out += separator;
        out += *piece;
    }
    return out;
}

}  // namespace

std::u16string Record(std::initializer_list<std::u16string_view> fields) {
    return Join(fields, browse::FieldSeparator);
}

std::u16string Stream(std::initializer_list<std::u16string_view> records) {
    return Join(records, browse::RecordSeparator);
}

std::string Bytes(std::u16string_view text) {
    std::string bytes;
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::u16string Site(std::u16string_view id, std::u16string_view name, std::u16string_view physicalPath,
                    std::u16string_view http, std::u16string_view https, std::u16string_view certificates,
                    std::u16string_view state) {
    const std::u16string path = u"IIS://LocalHost/W3SVC/" + std::u16string(id) + u"/ROOT";
    return Record(
        {u"3", id, path, name, physicalPath, http, https, certificates, state, u"true", u"???", u"???", u"???"});
}

std::u16string Application(std::u16string_view path, std::u16string_view name, std::u16string_view physicalPath,
                           bool isApplication) {
    return Record({u"4", u"-1", path, name, physicalPath, u"", u"", u"", u"-1", isApplication ? u"true" : u"false",
                   u"???", u"???", u"???"});
}

std::u16string Pool(std::u16string_view name, std::u16string_view state, std::u16string_view runtime,
                    std::u16string_view pipeline) {
    return Record({u"2", u"-1", u"", name, u"", u"", u"", u"", u"-1", u"false", state, runtime, pipeline});
}

}  // namespace wiretext
