#include "msi/EnvironmentStrings.h"

#include <string>

#include "platform/windows/SystemHeaders.h"

namespace browse::picker {

// The text as it stands when the system cannot expand it: the configured path is still the best answer.
std::u16string ExpandEnvironment(std::u16string_view text) {
    const std::u16string source(text);
    const wchar_t* wideSource = win::windows::Wide(source.c_str());
    std::u16string expanded(source.size() + 64, u'\0');
    for (;;) {
        const DWORD needed = ::ExpandEnvironmentStringsW(wideSource, win::windows::Wide(expanded.data()),
                                                         static_cast<DWORD>(expanded.size()));
        if (needed == 0) return source;
        if (needed <= expanded.size()) {
            expanded.resize(needed - 1);
            return expanded;
        }
        expanded.assign(needed, u'\0');
    }
}

}  // namespace browse::picker
