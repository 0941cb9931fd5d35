#include "confighost/ValueStore.h"

#include <stdexcept>

namespace confighost {

std::uint32_t ValueStore::Store(std::string_view value) {
    const std::size_t where = bytes_.size();
    constexpr std::size_t MaxLengthBytes = 5;
    if (where + MaxLengthBytes + value.size() > UINT32_MAX) throw std::length_error("attribute values");
    std::size_t length = value.size();
    while (length >= 0x80) {
        bytes_.push_back(static_cast<char>(length | 0x80));
        length >>= 7;
    }
    bytes_.push_back(static_cast<char>(length));
    bytes_.insert(bytes_.end(), value.begin(), value.end());
    return static_cast<std::uint32_t>(where);
}

std::string_view ValueStore::At(std::uint32_t where) const {
    const char* in = bytes_.data() + where;
    std::size_t length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*in++);
        length |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) break;
    }
    return {in, length};
}

}  // namespace confighost
