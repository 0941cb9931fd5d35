// wsprintfW: the user32 formatter. It knows %c, %d, %i, %u, %x, %X, %s (UTF-16), %S and %hs (narrow),
// the flags '-', '0' and '#', a width, a precision, and the size prefixes h, l and I64. 'l' is 32 bits
// wide as on Windows, where long is 32 bits. Output stops at 1024 characters, the terminating null
// included, as the platform's own limit says.
#include <cstdarg>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Kernel32.h"

namespace win {
namespace {

constexpr size_t MaxOutput = 1024;

struct Spec {
    bool leftAlign = false;
    bool zeroPad = false;
    bool alternate = false;
    size_t width = 0;
    std::optional<size_t> precision;
    enum class Size { Default, Short, Long, Wide64 } size = Size::Default;
    char16_t type = 0;
};

size_t ReadNumber(std::u16string_view format, size_t& i) {
    size_t value = 0;
    while (i < format.size() && format[i] >= u'0' && format[i] <= u'9') value = value * 10 + (format[i++] - u'0');
    return value;
}

// Parses what follows a '%'; `i` ends on the conversion character (or past the end).
Spec ParseSpec(std::u16string_view format, size_t& i) {
    Spec spec;
    for (; i < format.size(); ++i) {
        if (format[i] == u'-')
            spec.leftAlign = true;
        else if (format[i] == u'0')
            spec.zeroPad = true;
        else if (format[i] == u'#')
            spec.alternate = true;
        else
            break;
    }
    spec.width = ReadNumber(format, i);
    if (i < format.size() && format[i] == u'.') {
        ++i;
        spec.precision = ReadNumber(format, i);
    }
    if (format.substr(i, 3) == u"I64") {
        spec.size = Spec::Size::Wide64;
        i += 3;
    } else if (i < format.size() && (format[i] == u'l' || format[i] == u'h')) {
        spec.size = format[i] == u'l' ? Spec::Size::Long : Spec::Size::Short;
        ++i;
    }
    if (i < format.size()) spec.type = format[i];
    return spec;
}

std::u16string Digits(std::uint64_t value, unsigned base, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::u16string text;
    do {
        text.insert(text.begin(), static_cast<char16_t>(digits[value % base]));
        value /= base;
    } while (value != 0);
    return text;
}

std::uint64_t UnsignedArgument(const Spec& spec, va_list& args) {
    if (spec.size == Spec::Size::Wide64) return va_arg(args, std::uint64_t);
    const unsigned value = va_arg(args, unsigned);
    return spec.size == Spec::Size::Short ? static_cast<std::uint16_t>(value) : value;
}

std::int64_t SignedArgument(const Spec& spec, va_list& args) {
    if (spec.size == Spec::Size::Wide64) return va_arg(args, std::int64_t);
    const int value = va_arg(args, int);
    return spec.size == Spec::Size::Short ? static_cast<std::int16_t>(value) : value;
}

void Pad(std::u16string& out, const Spec& spec, std::u16string_view prefix, std::u16string_view body) {
    const size_t length = prefix.size() + body.size();
    const size_t fill = spec.width > length ? spec.width - length : 0;
    if (spec.leftAlign) {
        out.append(prefix).append(body).append(fill, u' ');
    } else if (spec.zeroPad) {
        out.append(prefix).append(fill, u'0').append(body);
    } else {
        out.append(fill, u' ').append(prefix).append(body);
    }
}

void FormatInteger(std::u16string& out, const Spec& spec, va_list& args) {
    std::u16string prefix;
    std::u16string body;
    if (spec.type == u'd' || spec.type == u'i') {
        const std::int64_t value = SignedArgument(spec, args);
        const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
        if (value < 0) prefix = u"-";
        body = Digits(magnitude, 10, false);
    } else {
        const std::uint64_t value = UnsignedArgument(spec, args);
        const bool hex = spec.type == u'x' || spec.type == u'X';
        body = Digits(value, hex ? 16 : 10, spec.type == u'X');
        if (hex && spec.alternate && value != 0) prefix = spec.type == u'X' ? u"0X" : u"0x";
    }
    if (spec.precision && *spec.precision > body.size()) body.insert(0, *spec.precision - body.size(), u'0');
    Pad(out, spec, prefix, body);
}

std::u16string NarrowToWide(const char* text) {
    std::u16string wide;
    for (; *text != '\0'; ++text) wide += static_cast<char16_t>(static_cast<unsigned char>(*text));
    return wide;
}

void FormatString(std::u16string& out, const Spec& spec, va_list& args) {
    const bool narrow = spec.type == u'S' ? spec.size != Spec::Size::Long : spec.size == Spec::Size::Short;
    std::u16string text;
    if (narrow) {
        const char* value = va_arg(args, const char*);
        text = value != nullptr ? NarrowToWide(value) : u"(null)";
    } else {
        const char16_t* value = va_arg(args, const char16_t*);
        text = value != nullptr ? std::u16string(value) : u"(null)";
    }
    if (spec.precision && *spec.precision < text.size()) text.resize(*spec.precision);
    Spec plain = spec;
    plain.zeroPad = false;
    Pad(out, plain, {}, text);
}

void FormatCharacter(std::u16string& out, const Spec& spec, va_list& args) {
    const int value = va_arg(args, int);
    const bool narrow = spec.type == u'C' ? spec.size != Spec::Size::Long : spec.size == Spec::Size::Short;
    const char16_t c = narrow ? static_cast<char16_t>(static_cast<unsigned char>(value)) : static_cast<char16_t>(value);
    Spec plain = spec;
    plain.zeroPad = false;
    Pad(out, plain, {}, std::u16string_view(&c, 1));
}

// One conversion; an unknown conversion character stands for itself.
void FormatOne(std::u16string& out, const Spec& spec, va_list& args) {
    switch (spec.type) {
        case u'd':
        case u'i':
        case u'u':
        case u'x':
        case u'X':
            return FormatInteger(out, spec, args);
        case u's':
        case u'S':
            return FormatString(out, spec, args);
        case u'c':
        case u'C':
            return FormatCharacter(out, spec, args);
        case 0:
            return;
        default:
            out += spec.type;
    }
}

std::u16string Format(std::u16string_view format, va_list& args) {
    std::u16string out;
    for (size_t i = 0; i < format.size() && out.size() < MaxOutput; ++i) {
        if (format[i] != u'%') {
            out += format[i];
            continue;
        }
        ++i;
        const Spec spec = ParseSpec(format, i);
        FormatOne(out, spec, args);
    }
    return out;
}

}  // namespace

int wsprintfW(LPWSTR buffer, LPCWSTR format, ...) {
    if (buffer == nullptr || format == nullptr) return 0;
    va_list args;
    va_start(args, format);
    std::u16string text = Format(format, args);
    va_end(args);
    if (text.size() > MaxOutput - 1) text.resize(MaxOutput - 1);
    text.copy(buffer, text.size());
    buffer[text.size()] = u'\0';
    return static_cast<int>(text.size());
}

}  // namespace win
