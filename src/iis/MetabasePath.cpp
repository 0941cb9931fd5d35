#include "iis/MetabasePath.h"

#include <string>
#include <string_view>

namespace browse {

namespace {

// "/" is the root of whatever contains it and adds nothing to the path.
bool AddsNothing(const WideString* piece) {
    return piece == nullptr || *piece == u"/";
}

std::size_t PieceLength(const WideString* piece) {
    return AddsNothing(piece) ? 0 : piece->size();
}

void AppendPiece(WideString& path, const WideString* piece) {
    if (!AddsNothing(piece)) path += *piece;
}

}  // namespace

// Made in one allocation of the exact size: every site, application and virtual directory of a run has
// one, and a hosting server's run keeps hundreds of thousands of them.
WideString MakeMetabasePath(std::int32_t siteId, const WideString* applicationPath, const WideString* itemPath) {
    constexpr std::u16string_view Root = u"/ROOT";
    const std::string digits = std::to_string(siteId);
    WideString path;
    path.reserve(std::char_traits<char16_t>::length(MetabasePathPrefix) + digits.size() + Root.size() +
                 PieceLength(applicationPath) + PieceLength(itemPath));
    path += MetabasePathPrefix;
    for (char digit : digits) path += static_cast<char16_t>(digit);
    path += Root;
    AppendPiece(path, applicationPath);
    AppendPiece(path, itemPath);
    return path;
}

}  // namespace browse
