#include "apphost/BstrText.h"

#include "platform/ComError.h"

namespace browse {

win::UniqueBstr MakeBstrArgument(const WideString& text) {
    win::UniqueBstr copy(win::SysAllocString(text.c_str()));
    if (!copy) throw win::_com_error(win::E_OUTOFMEMORY);
    return copy;
}

WideString BstrToText(win::BSTR value) {
    if (value == nullptr) return {};
    return WideString(value);
}

}  // namespace browse
