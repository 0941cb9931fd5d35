// A BSTR argument as a text view: its length comes from the BSTR, and a null BSTR is the empty text.
#pragma once

#include <string_view>

#include "platform/OleAut32.h"

namespace confighost {

inline std::u16string_view BstrView(win::BSTR text) {
    return text == nullptr ? std::u16string_view{} : std::u16string_view(text, win::SysStringLen(text));
}

}  // namespace confighost
