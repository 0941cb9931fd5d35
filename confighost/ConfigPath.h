// Which configuration paths the host serves: the application host root and every path below it.
#pragma once

#include <string_view>

namespace confighost {

// True for "MACHINE/WEBROOT/APPHOST" and for any path that continues it with "/". Configuration paths
// are not case-sensitive.
bool IsApplicationHostPath(std::u16string_view path);

}  // namespace confighost
