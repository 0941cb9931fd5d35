// The attribute values of a loaded configuration, one after another in one buffer, each its length and
// then its UTF-8 bytes, and known by where it begins. A hosting server's file holds millions of values,
// and four bytes find one where a pointer and a length took twelve.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace confighost {

class ValueStore {
public:
    // Room for `bytes` of values, so that the values of a large file are not copied as they grow. Room
    // that is not used costs no memory that the system must provide.
    void Reserve(std::size_t bytes) { bytes_.reserve(bytes); }
    // Copies `value` in; returns where it begins. Raises std::length_error when the values would pass
    // four gigabytes, which no file the host reads can hold.
    std::uint32_t Store(std::string_view value);
    std::string_view At(std::uint32_t where) const;

private:
    std::vector<char> bytes_;
};

}  // namespace confighost
