// The text of a COM failure: a header with the HRESULT, then the system's message in parentheses or
// the error-information object's description in braces. Composing it never raises: whatever goes wrong
// on the way gives the fixed fallback text instead.
#include "errors/FormatComError.h"

#include "platform/Kernel32.h"

namespace browse {
namespace {

// " COM Error [0x8007000e]: " -- the HRESULT always as eight lower-case hexadecimal digits.
WideString Header(win::HRESULT hr) {
    win::WCHAR buffer[64] = {};
    win::wsprintfW(buffer, u" COM Error [0x%08x]: ", hr);
    return WideString(buffer);
}

WideString HresultText(win::HRESULT hr) {
    WideString text;
    text += Header(hr);
    const win::_com_error error(hr);
    // Null only when the system has no text and no memory for the replacement: the header stands alone.
    if (win::LPCWSTR message = error.ErrorMessage()) {
        text += u"(";
        text += message;
        text += u")";
    }
    return text;
}

WideString DescriptionText(const win::_com_error& error) {
    const win::UniqueBstr description = error.Description();
    if (win::SysStringLen(description.Get()) == 0) return HresultText(error.Error());
    WideString text;
    text += Header(error.Error());
    text += u"{";
    text += description.Get();  // up to its first NUL
    text += u"}";
    return text;
}

}  // namespace

WideString FormatComError(win::HRESULT hr) {
    try {
        return HresultText(hr);
    } catch (...) {
        return WideString(ComposeFailureText);
    }
}

WideString FormatComError(const win::_com_error& error) {
    try {
        return DescriptionText(error);
    } catch (...) {
        return WideString(ComposeFailureText);
    }
}

}  // namespace browse
