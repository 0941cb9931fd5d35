#include "msi/EnvironmentStrings.h"

#include <cstdlib>
#include <string>

#include "platform/Utf.h"

namespace browse::picker {

// The simulated machine's variables are the process's own: a test sets SystemDrive as Windows would.
std::u16string ExpandEnvironment(std::u16string_view text) {
    std::u16string expanded;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t open = text.find(u'%', start);
        const std::size_t close = open == std::u16string_view::npos ? open : text.find(u'%', open + 1);
        if (close == std::u16string_view::npos) break;
        const std::string name = win::Utf16ToUtf8(text.substr(open + 1, close - open - 1));
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        expanded += text.substr(start, open - start);
        if (value == nullptr) {
            // Not a variable: the second "%" may open the next one.
            expanded += u'%';
            start = open + 1;
            continue;
        }
        expanded += win::Utf8ToUtf16(value);
        start = close + 1;
    }
    if (start < text.size()) expanded += text.substr(start);
    return expanded;
}

}  // namespace browse::picker
