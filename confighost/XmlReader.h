// The one place that knows the XML library: parses an applicationHost.config and reports its
// elements to a ModelBuilder. The POSIX build reads with expat (ExpatXmlReader.cpp) as the file is read;
// the Windows build of the host puts XmlLite behind the same function.
#pragma once

#include "confighost/ConfigFault.h"
#include "confighost/ConfigFile.h"
#include "confighost/ModelBuilder.h"
#include "platform/WinTypes.h"

namespace confighost {

// `file` is the open configuration file, read from its start: UTF-8 with or without a byte-order mark,
// UTF-16 (either byte order) with one, or without a mark the ISO-8859-1 or US-ASCII its declaration
// names. Returns S_OK, or 0x8007000D when it is not well-formed XML 1.0 with namespaces, holds a
// document type declaration, is in another encoding, or declares a version other than 1.x or an encoding
// that its byte-order mark contradicts (XmlDeclaration.h); the failure of reading the file as it is.
// On a failure `fault` says why, in the reader's words where the reader refused the file, and where.
win::HRESULT ReadXml(ConfigFile& file, ModelBuilder& builder, ConfigFault& fault);

// The reasons of the host's own, for what it refuses beyond what the reader does.
inline constexpr char RefusedEncoding[] =
    "not in an encoding the host reads (UTF-8, UTF-16 with a byte-order mark, "
    "ISO-8859-1 or US-ASCII)";
inline constexpr char RefusedVersion[] = "the XML declaration's version is not 1.x";
inline constexpr char RefusedMarkContradiction[] = "the XML declaration's encoding contradicts the byte-order mark";
inline constexpr char RefusedDocumentType[] = "a document type declaration, which the host does not read";
inline constexpr char RefusedRepeatedAttribute[] = "an attribute written twice on one element";
inline constexpr char RefusedCharacter[] =
    "bytes that are not a character of its encoding, or a character that XML "
    "does not allow";

}  // namespace confighost
