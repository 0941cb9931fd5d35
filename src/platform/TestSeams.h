// Test seams of the platform stand-ins and the configuration host: every call that can fail asks here
// first, so that a test can make any one of them fail for real, and the calls whose effects leave no
// trace in the stream (redirection, the installer export) are recorded for tests to read.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "WinTypes.h"

namespace win::seams {

enum class Fault {
    BstrAlloc,          // SysAllocString, SysAllocStringByteLen
    VariantCopy,        // VariantCopy
    VariantChangeType,  // VariantChangeType
    FormatMessage,      // FormatMessageW finds no text
    LocalAlloc,         // LocalAlloc
    CoInitialize,       // CoInitialize
    CoCreateInstance,   // CoCreateInstance
    GetAdminSection,    // configuration host calls, by method
    GetElementByName,
    GetPropertyByName,
    ElementGetName,
    GetCollection,
    GetCount,
    GetItem,
    GetValue,
    GetStringValue,
    Count_
};

enum class FaultMode {
    Fail,          // the call fails (a negative HRESULT, a null result or FALSE, as the call reports failure)
    SucceedEmpty,  // the call succeeds without producing its result (S_OK with a null out-pointer)
};

// The `nth` call of `site` from now on (1 = the next one) answers as `mode`; nth 0 arms every call.
void ArmFault(Fault site, unsigned nth = 1, FaultMode mode = FaultMode::Fail);
// The `nth` failable call of any site from now on fails; used by whole-run sweeps.
void ArmNthFailableCall(unsigned long long nth);
// How many failable calls were made since the last reset.
unsigned long long FailableCallCount();
// How many calls of one site were made since the last reset.
unsigned long long CallCount(Fault site);
void ResetFaults();
// Sees every failable call as it is made, with its site and whether it is made to fail; a sweep learns
// from it what each call of a run was. An empty function removes it; ResetFaults keeps it.
void SetFailableCallObserver(std::function<void(Fault site, bool failing)> observer);

namespace detail {

// What every failable call updates. It is here, with ShouldFail inline, because a large run makes
// millions of these calls: one that nothing was armed for costs no more than counting itself.
struct SeamCounters {
    unsigned long long calls[static_cast<int>(Fault::Count_)] = {};
    unsigned long long failableCalls = 0;
    bool anyArmed = false;  // some fault is (or may still be) armed
};
extern SeamCounters counters;

}  // namespace detail

// Counts a call of `site` that can fail; true when some fault is armed, so that the call must ask
// ArmedAnswer. The calls a large run makes millions of times ask this first and go on at once when it
// is false, without ShouldFail's optional answer: GCC stores that a byte at a time and reads it back
// whole, a stalled load in every call.
inline bool CountFailableCall(Fault site) {
    ++detail::counters.calls[static_cast<int>(site)];
    ++detail::counters.failableCalls;
    return detail::counters.anyArmed;
}

// What is armed for a call of `site` that CountFailableCall has counted; none when the call goes on.
std::optional<FaultMode> ArmedAnswer(Fault site);

// Called by the stand-ins and the host at each call that can fail.
inline std::optional<FaultMode> ShouldFail(Fault site) {
    if (!CountFailableCall(site)) return std::nullopt;
    return ArmedAnswer(site);
}

namespace detail {
extern bool recordingCalls;
}  // namespace detail

// Calls recorded for tests, such as "Wow64DisableWow64FsRedirection" or "MsiExport64(0,16)". Nothing is
// recorded while recording is off.
void RecordCall(std::string_view call);
// Recording is off unless a test program turns it on (tests/support/CallRecording.cpp): no test reads the
// records of the agent's own process, and a large run makes a million of these calls.
void SetCallRecording(bool on);
inline bool RecordingCalls() {
    return detail::recordingCalls;
}
std::vector<std::string> RecordedCalls();
void ClearRecordedCalls();

}  // namespace win::seams
