// Builds the agent's byte stream by hand for the frontend's tests, from the wire format alone, so the
// decoder is checked against the format rather than against our own serializer.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace wiretext {

// Fields joined with U+0002; thirteen fields make a well-formed record.
std::u16string Record(std::initializer_list<std::u16string_view> fields);
// Records joined with U+0001.
std::u16string Stream(std::initializer_list<std::u16string_view> records);
// UTF-16LE bytes, as they travel on the pipe.
std::string Bytes(std::u16string_view text);

// Well-formed records of the three kinds, with the defaults of the fields a kind leaves alone.
std::u16string Site(std::u16string_view id, std::u16string_view name, std::u16string_view physicalPath,
                    std::u16string_view http, std::u16string_view https, std::u16string_view certificates,
                    std::u16string_view state);
std::u16string Application(std::u16string_view path, std::u16string_view name, std::u16string_view physicalPath,
                           bool isApplication);
std::u16string Pool(std::u16string_view name, std::u16string_view state, std::u16string_view runtime,
                    std::u16string_view pipeline);

}  // namespace wiretext
