// The one place that knows the XML library: parses an applicationHost.config and reports its
// elements to a ModelBuilder. The POSIX build reads with pugixml (PugiXmlReader.cpp); the Windows
// build of the host can put XmlLite behind the same function.
#pragma once

#include <vector>

#include "confighost/ConfigFile.h"
#include "confighost/ModelBuilder.h"
#include "platform/WinTypes.h"

namespace confighost {

// `bytes` is the whole file: UTF-8 with or without a byte-order mark, or UTF-16 (either byte order)
// with one. It may be parsed in place. Returns S_OK, or 0x8007000D when it is not well-formed XML.
win::HRESULT ReadXml(FileBytes& bytes, ModelBuilder& builder);

}  // namespace confighost
