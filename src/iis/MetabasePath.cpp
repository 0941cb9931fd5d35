#include "iis/MetabasePath.h"

#include <string>

namespace browse {

namespace {

// "/" is the root of whatever contains it and adds nothing to the path.
void AppendPiece(WideString& path, const WideString* piece) {
    if (piece == nullptr || *piece == u"/") return;
    path += *piece;
}

}  // namespace

// Made in one allocation: every site, application and virtual directory of a run has one.
WideString MakeMetabasePath(std::int32_t siteId, const WideString* applicationPath, const WideString* itemPath) {
    constexpr std::size_t Fixed = std::char_traits<char16_t>::length(MetabasePathPrefix) + 11 + 5;
    WideString path;
    path.reserve(Fixed + (applicationPath ? applicationPath->size() : 0) + (itemPath ? itemPath->size() : 0));
    path += MetabasePathPrefix;
    for (char digit : std::to_string(siteId)) path += static_cast<char16_t>(digit);
    path += u"/ROOT";
    AppendPiece(path, applicationPath);
    AppendPiece(path, itemPath);
    return path;
}

}  // namespace browse
