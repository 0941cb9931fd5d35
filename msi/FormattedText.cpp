#include "msi/FormattedText.h"

namespace browse::picker {

std::u16string EscapeFormatted(std::u16string_view text) {
    std::u16string escaped;
    escaped.reserve(text.size());
    for (const char16_t unit : text) {
        if (unit != u'[' && unit != u']' && unit != u'{' && unit != u'}') {
            escaped += unit;
            continue;
        }
        escaped += u"[\\";
        escaped += unit;
        escaped += u']';
    }
    return escaped;
}

}  // namespace browse::picker
