// How the formats word the fields of a record: the people-facing ones (table, tree) and, for the kind
// and the site state, JSON. Texts shown to people have control characters replaced, so a name cannot
// break a line or drive the terminal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frontend/decoder/DecodedRecord.h"
#include "records/StreamFormat.h"

namespace browse::frontend {

bool IsKind(const DecodedRecord& record, RecordKind kind);

// UTF-8 for a terminal: C0 and C1 control characters and DEL become U+FFFD.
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
