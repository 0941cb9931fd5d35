// Moving within the configuration element tree and naming its nodes.
#pragma once

#include <vector>

#include "apphost/ElementRef.h"

namespace browse {

using win::WideString;

std::vector<WideString> SplitText(const WideString& text, const WideString& delimiter);
ElementRef GetChildElement(const ElementRef& element, const WideString& path);
// Raises _com_error(E_POINTER) for a null element.
WideString GetElementName(const ElementRef& element);

} // namespace browse
