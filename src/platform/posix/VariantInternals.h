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

// Whether the test seam `site` answers a call that writes `destination`, with `answer` the answer:
// E_OUTOFMEMORY for a failure; S_OK with an emptied destination for a success without a result. Inline,
// and a flag rather than an optional answer, so that a seam that nothing was armed for costs nothing to
// pass on.
inline bool ArmedVariantFault(seams::Fault site, VARIANT* destination, HRESULT& answer) {
    if (!seams::CountFailableCall(site)) return false;
    const std::optional<seams::FaultMode> fault = seams::ArmedAnswer(site);
    if (!fault) return false;
    answer = *fault == seams::FaultMode::Fail ? E_OUTOFMEMORY : VariantClear(destination);
    return true;
}

}  // namespace win::posix
