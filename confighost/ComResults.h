// How the host's methods hand out their results: BSTRs made with SysAllocString, new objects, and the
// answers of an armed failure seam (its sites are in HostFaults.h).
#pragma once

#include <new>
#include <string_view>
#include <utility>

#include "platform/OleAut32.h"
#include "seams/FaultSite.h"

namespace confighost {

// Copies `text`, which must end in a NUL (every text of the model and of the schema does), into a new
// BSTR; E_OUTOFMEMORY, writing nothing, when none can be allocated.
inline win::HRESULT ReturnBstr(std::u16string_view text, win::BSTR* out) {
    win::BSTR copy = win::SysAllocString(text.data());
    if (copy == nullptr) return win::E_OUTOFMEMORY;
    *out = copy;
    return win::S_OK;
}

// Widens the UTF-8 `text` into a new BSTR, with one allocation: an ASCII text, as nearly every value
// is, straight into the BSTR. E_OUTOFMEMORY, writing nothing, when none can be allocated.
win::HRESULT ReturnBstr(std::string_view text, win::BSTR* out);

// Creates a host object for the caller, who receives its one reference.
template <typename Object, typename Interface, typename... Args>
win::HRESULT ReturnNew(Interface** out, Args&&... args) {
    Object* object = new (std::nothrow) Object(std::forward<Args>(args)...);
    if (object == nullptr) return win::E_OUTOFMEMORY;
    *out = object;
    return win::S_OK;
}

// Asks the seam of a host method; when a test armed it, true with `answer` the method's result:
// FaultMode::Fail fails with E_FAIL and writes nothing; FaultMode::SucceedEmpty succeeds with an empty
// result (a null pointer, VT_EMPTY), or writes nothing when `out` is null.
template <typename Out>
bool SeamAnswered(seams::FaultSite& site, Out* out, win::HRESULT& answer) {
    seams::FaultMode armed;
    if (!seams::Armed(site, armed)) return false;
    answer = win::S_OK;
    if (armed == seams::FaultMode::Fail)
        answer = win::E_FAIL;
    else if (out != nullptr)
        *out = Out{};
    return true;
}

}  // namespace confighost
