// The text of a configuration file, decoded by the rules the POSIX build's reader (expat) follows, for a
// reader that is handed UTF-8: the Windows build's XmlLite, which would otherwise go by rules of its own.
// A byte-order mark decides the encoding (UTF-8, or UTF-16 in its byte order); without one the declaration
// does: UTF-8 (also when it names none), ISO-8859-1 or US-ASCII. Any other encoding, UTF-16 without a
// mark, bytes that are not what their encoding allows and characters that XML does not allow anywhere
// make the file malformed, as they make it for expat: nothing is substituted. So do a declaration that
// contradicts the mark and a version other than 1.x (XmlDeclaration.h).
#pragma once

#include <string>

#include "confighost/ConfigFault.h"
#include "confighost/ConfigFile.h"
#include "platform/WinTypes.h"

namespace confighost {

// `text` becomes the file as UTF-8, without a byte-order mark, its declaration (if it names an encoding)
// naming UTF-8. Returns S_OK, or 0x8007000D when the file is refused for its encoding or characters,
// `fault` saying why.
win::HRESULT DecodeDocument(const FileBytes& bytes, std::string& text, ConfigFault& fault);

}  // namespace confighost
