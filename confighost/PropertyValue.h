// The typed value and the string form of a resolved property.
#pragma once

#include "confighost/PropertyResolver.h"
#include "platform/OleAut32.h"

namespace confighost {

// VT_BSTR, VT_UI4, VT_BOOL or VT_I4 by the property's type; the runtime state, which has a string form
// only, as VT_BSTR. A text that does not parse as its type fails with 0x8007000D and writes nothing.
win::HRESULT WriteTypedValue(const ResolvedProperty& property, win::VARIANT* value);

// A string as it stands, a uint in decimal, a bool "true" or "false", an enum by its schema name; a
// text that does not parse as its type as written.
win::HRESULT WriteStringForm(const ResolvedProperty& property, win::BSTR* text);

}  // namespace confighost
