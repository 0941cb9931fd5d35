// Test seams of the platform stand-ins and the configuration host: every call that can fail asks here
// first, so that a test can make any one of them fail for real, and the calls whose effects leave no
// trace in the stream (redirection, the installer export) are recorded for tests to read.
#pragma once

#include <optional>
#include <string>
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

// Called by the stand-ins and the host at each call that can fail.
std::optional<FaultMode> ShouldFail(Fault site);

// Calls recorded for tests, such as "Wow64DisableWow64FsRedirection" or "MsiExport64(0,16)".
void RecordCall(std::string call);
std::vector<std::string> RecordedCalls();
void ClearRecordedCalls();

} // namespace win::seams
