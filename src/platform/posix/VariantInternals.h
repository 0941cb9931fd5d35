// What VariantCopy and VariantChangeType share: which type codes the stand-in knows, and the deep copy.
#pragma once

#include "platform/OleAut32.h"
#include "platform/posix/Faults.h"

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

// Asks the seam of a call that writes `destination`; when a test armed it, true with `answer` the call's
// result: E_OUTOFMEMORY for a failure, S_OK with an emptied destination for a success without a result.
inline bool ArmedVariantFault(seams::FaultSite& site, VARIANT* destination, HRESULT& answer) {
    seams::FaultMode armed;
    if (!seams::Armed(site, armed)) return false;
    answer = armed == seams::FaultMode::Fail ? E_OUTOFMEMORY : VariantClear(destination);
    return true;
}

}  // namespace win::posix
