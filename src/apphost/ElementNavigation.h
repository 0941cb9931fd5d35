// Moving within the configuration element tree and naming its nodes.
#pragma once

#include <string_view>
#include <vector>

#include "apphost/ElementRef.h"

namespace browse {

using win::WideString;

std::vector<WideString> SplitText(const WideString& text, const WideString& delimiter);
ElementRef GetChildElement(const ElementRef& element, const WideString& path);
// Steps from `element` through every segment but the last of a split path, one child at a time and
// skipping empty segments; null once a step is refused (that step has recorded why).
ElementRef StepToLastSegment(const ElementRef& element, const std::vector<WideString>& segments);
// Raises _com_error(E_POINTER) for a null element.
WideString GetElementName(const ElementRef& element);
// Whether GetElementName would give exactly `name`, without a copy of the name.
bool ElementNameIs(const ElementRef& element, std::u16string_view name);

}  // namespace browse
