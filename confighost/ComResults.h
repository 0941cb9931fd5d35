// How the host's methods hand out their results: BSTRs made with SysAllocString, new objects, and the
// answers of an armed test seam.
#pragma once

#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/OleAut32.h"
#include "platform/TestSeams.h"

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

// Whether the test seam of `site` answers the call, with `answer` the answer; false when the call goes
// on. FaultMode::Fail fails with E_FAIL and writes nothing; FaultMode::SucceedEmpty succeeds with an
// empty result (a null pointer, VT_EMPTY), or writes nothing when `out` is null. A flag and an out
// argument rather than an optional answer, which every host call would build and read back.
template <typename Out>
bool SeamAnswered(win::seams::Fault site, Out* out, win::HRESULT& answer) {
    if (!win::seams::CountFailableCall(site)) return false;
    const std::optional<win::seams::FaultMode> mode = win::seams::ArmedAnswer(site);
    if (!mode) return false;
    answer = win::S_OK;
    if (*mode == win::seams::FaultMode::Fail)
        answer = win::E_FAIL;
    else if (out != nullptr)
        *out = Out{};
    return true;
}

}  // namespace confighost
