// The metabase-style path by which the IIS directory service addresses a site, application or virtual
// directory of the local machine.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"

namespace browse {

using win::WideString;

// The host word by which the directory service addresses the local computer.
inline constexpr char16_t MetabasePathPrefix[] = u"IIS://LocalHost/W3SVC/";

// The prefix, `siteId`, "/ROOT", then each given path that is not exactly "/", glued on unchanged.
WideString MakeMetabasePath(std::int32_t siteId, const WideString* applicationPath, const WideString* itemPath);

}  // namespace browse
