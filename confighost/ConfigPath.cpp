#include "confighost/ConfigPath.h"

#include "platform/AsciiCase.h"

namespace confighost {

bool IsApplicationHostPath(std::u16string_view path) {
    constexpr std::u16string_view Root = u"MACHINE/WEBROOT/APPHOST";
    if (path.size() < Root.size() || !win::EqualsIgnoringAsciiCase(path.substr(0, Root.size()), Root)) return false;
    return path.size() == Root.size() || path[Root.size()] == u'/';
}

}  // namespace confighost
