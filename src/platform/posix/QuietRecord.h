// Recording a call for the tests must not make a platform call raise: the real calls report failures
// through their results and never raise, so a record that cannot be made for want of memory is dropped.
#pragma once

#include "seams/CallRecording.h"

namespace win::posix {

template <typename MakeText>
void RecordQuietly(MakeText makeText) noexcept {
    if (!seams::RecordingCalls()) return;
    try {
        seams::RecordCall(makeText());
    } catch (...) {
    }
}

}  // namespace win::posix
