#include "platform/posix/OleNumberText.h"

#include <string>

namespace win::posix {
namespace {

// Exponents beyond this give a value that is zero or too large for every type anyway.
constexpr long kExponentLimit = 100000;
constexpr int kMaxWholeDigits = 20;

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == u'\u00A0';
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

int DigitValue(char16_t c, int radix) {
    int value = -1;
    if (c >= u'0' && c <= u'9') value = c - u'0';
    if (c >= u'a' && c <= u'f') value = c - u'a' + 10;
    if (c >= u'A' && c <= u'F') value = c - u'A' + 10;
    return value < radix ? value : -1;
}

// The decimal digits of a number and the power of ten they are scaled by.
struct DecimalDigits {
    std::string digits;  // significant digits, leading zeros dropped
    long exponent = 0;
    bool any = false;  // at least one digit was written
};

class Scanner {
public:
    explicit Scanner(std::u16string_view text) : text_(text.substr(0, text.find(u'\0'))) {}

    std::optional<OleNumber> Read() {
        SkipBlanks();
        if (Peek() == u'&') return ReadBitPattern();
        return ReadDecimal();
    }

private:
    char16_t Peek() const { return pos_ < text_.size() ? text_[pos_] : u'\0'; }
    bool Take(char16_t c) {
        if (Peek() != c) return false;
        ++pos_;
        return true;
    }
    void SkipBlanks() {
        while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    }
    bool AtEndAfterBlanks() {
        SkipBlanks();
        return pos_ == text_.size();
    }

    std::optional<OleNumber> ReadBitPattern() {
        ++pos_;
        int radix = 0;
        if (Take(u'H') || Take(u'h')) radix = 16;
        if (radix == 0 && (Take(u'O') || Take(u'o'))) radix = 8;
        if (radix == 0) return std::nullopt;
        OleNumber number;
        number.bitPattern = true;
        bool any = false;
        for (int digit; (digit = DigitValue(Peek(), radix)) >= 0; ++pos_) {
            any = true;
            if (number.magnitude > (UINT64_MAX - digit) / radix) number.tooLarge = true;
            number.magnitude = number.magnitude * radix + digit;
        }
        number.nonZero = number.magnitude != 0 || number.tooLarge;
        if (!any || !AtEndAfterBlanks()) return std::nullopt;
        return number;
    }

    std::optional<OleNumber> ReadDecimal() {
        bool negative = false;
        const bool parenthesis = Take(u'(');
        bool leadingSign = false;
        if (!parenthesis && (Peek() == u'-' || Peek() == u'+')) {
            negative = Peek() == u'-';
            leadingSign = true;
            ++pos_;
        }
        Take(u'$');
        DecimalDigits digits;
        if (!ReadMantissa(digits) || !ReadExponent(digits)) return std::nullopt;
        if (parenthesis) {
            if (!Take(u')')) return std::nullopt;
            negative = true;
        } else if (!leadingSign && (Peek() == u'-' || Peek() == u'+')) {
            negative = Peek() == u'-';
            ++pos_;
        }
        if (!AtEndAfterBlanks()) return std::nullopt;
        return Round(digits, negative);
    }

    bool ReadMantissa(DecimalDigits& digits) {
        for (;; ++pos_) {
            const char16_t c = Peek();
            if (c == u',' && digits.any) continue;
            if (!IsDigit(c)) break;
            AddDigit(digits, c);
        }
        if (Take(u'.')) {
            for (; IsDigit(Peek()); ++pos_) {
                AddDigit(digits, Peek());
                --digits.exponent;
            }
        }
        return digits.any;
    }

    static void AddDigit(DecimalDigits& digits, char16_t c) {
        digits.any = true;
        if (digits.digits.empty() && c == u'0') return;
        digits.digits.push_back(static_cast<char>(c));
    }

    bool ReadExponent(DecimalDigits& digits) {
        if (!Take(u'e') && !Take(u'E')) return true;
        const bool negative = Peek() == u'-';
        if (Peek() == u'-' || Peek() == u'+') ++pos_;
        if (!IsDigit(Peek())) return false;
        long exponent = 0;
        for (; IsDigit(Peek()); ++pos_)
            if (exponent < kExponentLimit) exponent = exponent * 10 + (Peek() - u'0');
        digits.exponent += negative ? -exponent : exponent;
        return true;
    }

    static OleNumber Round(const DecimalDigits& digits, bool negative) {
        OleNumber number;
        number.negative = negative;
        number.nonZero = !digits.digits.empty();
        const long whole = static_cast<long>(digits.digits.size()) + digits.exponent;
        if (whole > kMaxWholeDigits) {
            number.tooLarge = true;
            return number;
        }
        std::string wholeDigits;
        std::string fraction;
        if (whole > 0) {
            wholeDigits = digits.digits.substr(0, static_cast<size_t>(whole));
            wholeDigits.resize(static_cast<size_t>(whole), '0');
            if (static_cast<size_t>(whole) < digits.digits.size()) fraction = digits.digits.substr(whole);
        } else {
            fraction = std::string(static_cast<size_t>(-whole), '0') + digits.digits;
        }
        for (char d : wholeDigits) {
            const unsigned value = static_cast<unsigned>(d - '0');
            if (number.magnitude > (UINT64_MAX - value) / 10) number.tooLarge = true;
            number.magnitude = number.magnitude * 10 + value;
        }
        if (RoundsUp(fraction, number.magnitude)) {
            if (number.magnitude == UINT64_MAX) number.tooLarge = true;
            ++number.magnitude;
        }
        return number;
    }

    // Half to even, as OLE rounds: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2.
    static bool RoundsUp(const std::string& fraction, std::uint64_t whole) {
        if (fraction.empty() || fraction[0] < '5') return false;
        if (fraction[0] > '5') return true;
        if (fraction.find_first_not_of('0', 1) != std::string::npos) return true;
        return whole % 2 == 1;
    }

    std::u16string_view text_;
    size_t pos_ = 0;
};

}  // namespace

std::optional<OleNumber> ParseOleNumber(std::u16string_view text) {
    return Scanner(text).Read();
}

}  // namespace win::posix
