// Property values as the collectors use them: as text, where a value that carries no text is empty.
#pragma once

#include <optional>

#include "apphost/ElementRef.h"
#include "platform/OleAut32.h"

namespace browse {

using win::WideString;

// The text of a string value, up to its first NUL. Every other value is empty text: NullValue for a
// missing property, an empty value, a null string, or a value of another type.
WideString ValueText(const win::VARIANT& value);

// The typed value of `property` of `element`, taken as text.
WideString ReadPropertyText(const ElementRef& element, const WideString& property);

// The configuration system's string form of `property`; none when the property is missing (NullValue),
// empty text when the string form could not be read.
std::optional<WideString> ReadStringForm(const ElementRef& element, const WideString& property);

}  // namespace browse
