// Takes apart the byte stream the agent writes to the pipe: UTF-16LE text, records split at U+0001,
// fields at U+0002, lists at "$". Nothing in the stream is escaped, so a separator inside a text is a
// split by definition; a stream that does not take apart into whole records is refused, never guessed at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/decoder/DecodedRecord.h"
#include "records/StreamFormat.h"

namespace browse::frontend {

// A stream that cannot be decoded; what() is one line that names the record and the field at fault.
class StreamDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Takes the stream apart as it arrives, so that a FrontEnd holds no more than the record being received:
// feed it the bytes as they come off the pipe, in any pieces, and it hands over each record as soon as
// the separator after it has come; the last record follows at the end of the stream.
class StreamDecoder {
public:
    using RecordHandler = std::function<void(DecodedRecord&&)>;

    // Hands each record that these bytes complete to `onRecord`, in stream order. Raises
    // StreamDecodeError for a record that does not decode; the decoder takes nothing more then.
    void Feed(std::string_view bytes, const RecordHandler& onRecord);
    // The end of the stream: hands over its last record. Raises StreamDecodeError as DecodeStream does.
    void Finish(const RecordHandler& onRecord);
    // The end of a stream whose writer was stopped, perhaps in the middle of a record: the last record is
    // handed over when it decodes; returns false when it was cut off (it does not decode, or its last code
    // unit is missing a byte).
    bool FinishCut(const RecordHandler& onRecord);

    // The records handed over so far.
    std::size_t Records() const { return records_; }
    std::uint64_t Bytes() const { return bytes_; }

private:
    void Decode(const RecordHandler& onRecord);

    std::u16string pending_;  // the code units since the last record separator
    std::optional<unsigned char> oddByte_;
    std::size_t records_ = 0;
    std::uint64_t bytes_ = 0;
    bool failed_ = false;
};

// A whole stream at once. An empty stream holds no records. Raises StreamDecodeError for an odd byte
// count, a record without exactly twelve field separators, or a number or flag field that is not what
// the agent writes.
std::vector<DecodedRecord> DecodeStream(std::string_view bytes);

// The UTF-16 code units of little-endian bytes; raises StreamDecodeError for an odd byte count.
std::u16string Utf16FromLittleEndian(std::string_view bytes);

// "$"-joined list text back to its elements: an empty text is an empty list (the agent writes an empty
// list and a list of one empty text alike), "a$$b" is {"a", "", "b"}.
std::vector<std::u16string> SplitList(std::u16string_view text);

}  // namespace browse::frontend
