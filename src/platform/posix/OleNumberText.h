// Numbers written as text, read the way OLE Automation reads them when it coerces a string (with the
// conventions of an English (United States) machine).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace win::posix {

struct OleNumber {
    bool negative = false;
    std::uint64_t magnitude = 0;  // rounded half to even to a whole number
    bool tooLarge = false;        // the magnitude does not fit in 64 bits
    bool bitPattern = false;      // written as &H (hexadecimal) or &O (octal): a pattern of bits, no sign
    bool nonZero = false;         // the value before rounding was not zero
};

// Reads `text` up to its first NUL: blanks around it; a sign in front, behind, or as parentheses; a
// dollar sign; thousands separators ","; a decimal point "."; an exponent "e"; or &H / &O digits.
// None when the text is not a number.
std::optional<OleNumber> ParseOleNumber(std::u16string_view text);

}  // namespace win::posix
