// How the formats word the fields of a record: the people-facing ones (table, tree) and, for the kind
// and the site state, JSON. Texts shown to people have control characters and bidirectional controls
// escaped, so a name cannot break a line, drive the terminal or make the screen show another name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frontend/decoder/DecodedRecord.h"
#include "records/StreamFormat.h"

namespace browse::frontend {

bool IsKind(const DecodedRecord& record, RecordKind kind);

// UTF-8 for a terminal: C0 and C1 control characters, DEL and the bidirectional controls (U+061C,
// U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) are shown as \uXXXX, four upper-case hex digits.
std::string DisplayText(std::u16string_view text);

// "site", "application", "virtual directory", "application pool", or "kind N" for a code the agent
// does not send.
std::string KindWord(const DecodedRecord& record);

// The kind as programs name it: "site", "application", "virtualDirectory" or "appPool"; none for a
// code the agent does not send.
std::optional<std::string> KindName(const DecodedRecord& record);

// The site state code as its word ("Started", ...); "Unknown" for -1 and any code without a word.
std::string SiteStateWord(std::int32_t state);

// The bindings, http first, each as "http *:80:", one a line.
std::string BindingLines(const DecodedRecord& record);

// A pool's managed runtime; the empty text is IIS's "no managed code".
std::string RuntimeText(const DecodedRecord& record);

}  // namespace browse::frontend
