// What VariantCopy and VariantChangeType share: which type codes the stand-in knows, and the deep copy.
#pragma once

#include <optional>

#include "platform/OleAut32.h"
#include "platform/TestSeams.h"

namespace win::posix {

// The type codes whose layout this stand-in knows; any other (arrays and references included) is
// refused with DISP_E_BADVARTYPE, as OLE refuses a type code it does not know.
bool IsKnownVarType(VARTYPE type);

// Copies `source` into `copy` (which holds nothing yet): a BSTR is duplicated byte for byte, an
// interface gains a reference. E_OUTOFMEMORY when the string cannot be duplicated.
HRESULT DeepCopyVariant(const VARIANT& source, VARIANT& copy);

// Clears `destination` and hands `result` over to it; when `destination` cannot be cleared, `result` is
// freed instead and the error returned.
HRESULT ReplaceVariant(VARIANT* destination, VARIANT& result);

// What the test seam `site` makes of a call that writes `destination`: nothing when not armed;
// E_OUTOFMEMORY for a failure; S_OK with an emptied destination for a success without a result. Inline,
// so that the answer of a seam that nothing was armed for costs nothing to pass on.
inline std::optional<HRESULT> ArmedVariantFault(seams::Fault site, VARIANT* destination) {
    const std::optional<seams::FaultMode> fault = seams::ShouldFail(site);
    if (!fault) return std::nullopt;
    if (*fault == seams::FaultMode::Fail) return E_OUTOFMEMORY;
    return VariantClear(destination);
}

}  // namespace win::posix
