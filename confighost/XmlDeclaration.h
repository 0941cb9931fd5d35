// What a conforming XML 1.0 reader refuses in a file's XML declaration that the readers the host uses let
// through: expat takes any version and lets a byte-order mark override the declared encoding; XmlLite is
// handed text the host has decoded itself (DocumentDecoder.h). Both builds ask these same questions.
#pragma once

#include <string_view>

#include "confighost/ByteOrderMark.h"

namespace confighost {

// "1." followed by one or more digits: the versions an XML 1.0 document may declare. "1.1" is read as
// 1.0 is, as the standard asks of a 1.0 reader.
bool IsXml1Version(std::string_view version);

// Whether a declaration that names `encoding` fits the mark the file starts with. After a UTF-8 mark only
// UTF-8 does; after a UTF-16 mark any name but the UTF-16 of the other byte order: an editor that saves a
// file as UTF-16 keeps its declaration of UTF-8, and the file still reads. Without a mark, any name fits
// here (the reader decides whether it knows it).
bool EncodingFitsMark(ByteOrderMark mark, std::string_view encoding);

}  // namespace confighost
