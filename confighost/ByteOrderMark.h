// The byte-order mark at the start of a configuration file. Both builds let it decide the file's
// encoding, whatever the declaration says: UTF-8 after EF BB BF, UTF-16 after FF FE or FE FF. An editor
// that saves the file as UTF-16 keeps the declaration's "UTF-8", and the file still reads.
#pragma once

#include <cstddef>
#include <string_view>

namespace confighost {

enum class ByteOrderMark { None, Utf8, Utf16LittleEndian, Utf16BigEndian };

inline ByteOrderMark FindByteOrderMark(std::string_view start) {
    if (start.starts_with("\xEF\xBB\xBF")) return ByteOrderMark::Utf8;
    if (start.starts_with("\xFF\xFE")) return ByteOrderMark::Utf16LittleEndian;
    if (start.starts_with("\xFE\xFF")) return ByteOrderMark::Utf16BigEndian;
    return ByteOrderMark::None;
}

inline std::size_t SizeOf(ByteOrderMark mark) {
    switch (mark) {
        case ByteOrderMark::None:
            return 0;
        case ByteOrderMark::Utf8:
            return 3;
        default:
            return 2;
    }
}

}  // namespace confighost
