// Reading property values as owned VARIANTs, and converting them.
#pragma once

#include <cstdint>

#include "apphost/ElementRef.h"
#include "platform/OleAut32.h"

namespace browse {

using win::WideString;

// The process-wide VT_NULL value that stands for "no such element or property".
const win::VARIANT& NullValue();

// The caller owns the returned VARIANT and clears it.
win::VARIANT GetPropertyValue(const ElementRef& element, const WideString& path, bool asString);

// Raises CAtlException when the value has no text form.
WideString VariantToText(const win::VARIANT& value);
// Raises _com_error when the value has no integer form.
std::int32_t VariantToInt(const win::VARIANT& value);

}  // namespace browse
