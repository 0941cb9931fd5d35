// The one place that knows the XML library: parses an applicationHost.config and reports its
// elements to a ModelBuilder. The POSIX build reads with expat (ExpatXmlReader.cpp) as the file is read;
// the Windows build of the host puts XmlLite behind the same function.
#pragma once

#include "confighost/ConfigFile.h"
#include "confighost/ModelBuilder.h"
#include "platform/WinTypes.h"

namespace confighost {

// `file` is the open configuration file, read from its start: UTF-8 with or without a byte-order mark,
// UTF-16 (either byte order) with one, or without a mark the ISO-8859-1 or US-ASCII its declaration
// names. Returns S_OK, or 0x8007000D when it is not well-formed XML 1.0 with namespaces, holds a
// document type declaration or is in another encoding; the failure of reading the file as it is.
win::HRESULT ReadXml(ConfigFile& file, ModelBuilder& builder);

}  // namespace confighost
