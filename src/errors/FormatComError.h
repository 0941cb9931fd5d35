// The text of a COM failure, as reports and trail messages begin with it.
#pragma once

#include "platform/ComError.h"
#include "platform/WinTypes.h"

namespace browse {

using win::WideString;

inline constexpr char16_t ComposeFailureText[] = u"An exception was thrown while composing the exception message.";

WideString FormatComError(win::HRESULT hr);
WideString FormatComError(const win::_com_error& error);

}  // namespace browse
