// Takes apart the byte stream the agent writes to the pipe: UTF-16LE text, records split at U+0001,
// fields at U+0002, lists at "$". Nothing in the stream is escaped, so a separator inside a text is a
// split by definition; a stream that does not take apart into whole records is refused, never guessed at.
#pragma once

#include <stdexcept>
#include <string_view>
#include <vector>

#include "frontend/decoder/DecodedRecord.h"

namespace browse::frontend {

inline constexpr char16_t RecordSeparator = u'\u0001';
inline constexpr char16_t FieldSeparator = u'\u0002';
inline constexpr char16_t ListJoiner = u'$';
inline constexpr int FieldCount = 13;

// A stream that cannot be decoded; what() is one line that names the record and the field at fault.
class StreamDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An empty stream holds no records. Raises StreamDecodeError for an odd byte count, a record without
// exactly twelve field separators, or a number or flag field that is not what the agent writes.
std::vector<DecodedRecord> DecodeStream(std::string_view bytes);

// The UTF-16 code units of little-endian bytes; raises StreamDecodeError for an odd byte count.
std::u16string Utf16FromLittleEndian(std::string_view bytes);

// "$"-joined list text back to its elements: an empty text is an empty list (the agent writes an empty
// list and a list of one empty text alike), "a$$b" is {"a", "", "b"}.
std::vector<std::u16string> SplitList(std::u16string_view text);

}  // namespace browse::frontend
