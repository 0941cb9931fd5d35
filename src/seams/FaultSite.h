// The failure seam: every call of the POSIX stand-ins and of the configuration host that can fail asks
// here first, so that a test can make any one of them fail for real. Each such call is a FaultSite,
// declared by the code that makes the call (the stand-ins' in platform/posix/Faults.h, the host's in
// confighost/HostFaults.h); this library knows none of them. The Windows programs that ship link none of
// it: only the stand-ins and the configuration host ask.
#pragma once

#include <functional>

namespace seams {

enum class FaultMode {
    Fail,          // the call fails (a negative HRESULT, a null result or FALSE, as the call reports failure)
    SucceedEmpty,  // the call succeeds without producing its result (S_OK with a null out-pointer)
};

class FaultSite;

namespace detail {

// What every failable call reads. It is here, with Armed inline, because a large run makes millions of
// these calls: one that nothing was armed for costs no more than counting itself.
struct SeamState {
    unsigned long long failableCalls = 0;
    bool anyArmed = false;  // some fault is (or may still be) armed, or an observer is set
};
extern constinit SeamState state;

void Track(FaultSite& site);
bool Answer(FaultSite& site, FaultMode& mode);

}  // namespace detail

// One call that a test can make fail, as a global of its owner:
//     inline constinit seams::FaultSite GetItem{"GetItem"};
// It counts its calls and holds what a test armed for it, until the faults are reset.
class FaultSite {
public:
    explicit constexpr FaultSite(const char* name) : name_(name) {}
    FaultSite(const FaultSite&) = delete;
    FaultSite& operator=(const FaultSite&) = delete;

    const char* Name() const { return name_; }

private:
    friend bool Armed(FaultSite& site, FaultMode& mode);
    friend class SiteAccess;

    const char* name_;
    unsigned long long calls_ = 0;
    unsigned remaining_ = 0;  // calls until the one that answers; 0 when not armed
    bool everyCall_ = false;
    FaultMode mode_ = FaultMode::Fail;
    bool tracked_ = false;  // on the list that ResetFaults clears
    FaultSite* nextTracked_ = nullptr;
};

// The one way a failable call asks: counts a call of `site`, and is true when a test armed it to
// answer, `mode` saying how; false when the call goes on. A flag and an out argument rather than an
// optional answer: GCC stores an optional a byte at a time and reads it back whole, a stalled load in
// every call.
inline bool Armed(FaultSite& site, FaultMode& mode) {
    if (!site.tracked_) [[unlikely]]
        detail::Track(site);
    ++site.calls_;
    ++detail::state.failableCalls;
    if (!detail::state.anyArmed) [[likely]]
        return false;
    return detail::Answer(site, mode);
}

// The `nth` call of `site` from now on (1 = the next one) answers as `mode`; nth 0 arms every call.
void ArmFault(FaultSite& site, unsigned nth = 1, FaultMode mode = FaultMode::Fail);
// The `nth` failable call of any site from now on fails; used by whole-run sweeps.
void ArmNthFailableCall(unsigned long long nth);
// How many failable calls were made since the last reset.
unsigned long long FailableCallCount();
// How many calls of one site were made since the last reset.
unsigned long long CallCount(const FaultSite& site);
void ResetFaults();
// Sees every failable call as it is made, with its site and whether it is made to fail; a sweep learns
// from it what each call of a run was. An empty function removes it; ResetFaults keeps it.
void SetFailableCallObserver(std::function<void(const FaultSite& site, bool failing)> observer);

}  // namespace seams
