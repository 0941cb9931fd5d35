// BSTR texts at the edge of the configuration calls: the copy made for one call's argument, and the
// text of a returned BSTR.
#pragma once

#include "platform/Holders.h"
#include "platform/OleAut32.h"

namespace browse {

using win::WideString;

// A BSTR copy of `text` for one call, freed when the holder goes. Raises _com_error(E_OUTOFMEMORY) when
// it cannot be allocated. Like any BSTR made from a C string, the copy ends at the first NUL of `text`.
win::UniqueBstr MakeBstrArgument(const WideString& text);

// The text of `value` up to its first NUL; empty for a null BSTR.
WideString BstrToText(win::BSTR value);

}  // namespace browse
