#include "seams/FaultSite.h"

#include <utility>

namespace seams {

// The seam's own view of a site's state, kept out of the class that the callers see.
class SiteAccess {
public:
    static unsigned long long Calls(const FaultSite& site) { return site.calls_; }
    static bool ArmedNow(const FaultSite& site) { return site.everyCall_ || site.remaining_ != 0; }
    static void Arm(FaultSite& site, unsigned nth, FaultMode mode) {
        site.everyCall_ = nth == 0;
        site.remaining_ = nth;
        site.mode_ = mode;
    }
    static bool Answer(FaultSite& site, FaultMode& mode) {
        if (site.everyCall_) return mode = site.mode_, true;
        if (site.remaining_ == 0 || --site.remaining_ != 0) return false;
        mode = site.mode_;
        return true;
    }
    static void Track(FaultSite& site, FaultSite*& first) {
        if (site.tracked_) return;
        site.tracked_ = true;
        site.nextTracked_ = first;
        first = &site;
    }
    // Forgets every tracked site's calls and armed answer; they are tracked again at their next use.
    static void ResetAll(FaultSite*& first) {
        while (first != nullptr) {
            FaultSite& site = *first;
            first = site.nextTracked_;
            site.calls_ = 0;
            site.remaining_ = 0;
            site.everyCall_ = false;
            site.mode_ = FaultMode::Fail;
            site.tracked_ = false;
            site.nextTracked_ = nullptr;
        }
    }
    static FaultSite* Next(const FaultSite& site) { return site.nextTracked_; }
};

namespace {

struct Seam {
    FaultSite* tracked = nullptr;       // every site counted or armed since the last reset
    unsigned long long failAtCall = 0;  // 0: not armed
};

constinit Seam seam;

std::function<void(const FaultSite&, bool)>& Observer() {
    static std::function<void(const FaultSite&, bool)> observer;
    return observer;
}

// An observer must see every call, so it takes the armed path as well.
bool AnyArmed() {
    if (seam.failAtCall != 0 || Observer()) return true;
    for (const FaultSite* site = seam.tracked; site != nullptr; site = SiteAccess::Next(*site))
        if (SiteAccess::ArmedNow(*site)) return true;
    return false;
}

}  // namespace

namespace detail {

constinit SeamState state;

void Track(FaultSite& site) {
    SiteAccess::Track(site, seam.tracked);
}

// Once armed, a fault stays counted as armed until the faults are reset, though it may have been spent.
bool Answer(FaultSite& site, FaultMode& mode) {
    bool answers = false;
    if (seam.failAtCall != 0 && state.failableCalls == seam.failAtCall) {
        mode = FaultMode::Fail;
        answers = true;
    } else {
        answers = SiteAccess::Answer(site, mode);
    }
    if (Observer()) Observer()(site, answers);
    return answers;
}

}  // namespace detail

void ArmFault(FaultSite& site, unsigned nth, FaultMode mode) {
    detail::Track(site);
    SiteAccess::Arm(site, nth, mode);
    detail::state.anyArmed = AnyArmed();
}

void ArmNthFailableCall(unsigned long long nth) {
    seam.failAtCall = detail::state.failableCalls + nth;
    detail::state.anyArmed = AnyArmed();
}

unsigned long long FailableCallCount() {
    return detail::state.failableCalls;
}

unsigned long long CallCount(const FaultSite& site) {
    return SiteAccess::Calls(site);
}

void ResetFaults() {
    SiteAccess::ResetAll(seam.tracked);
    seam.failAtCall = 0;
    detail::state = detail::SeamState{};
    detail::state.anyArmed = AnyArmed();
}

void SetFailableCallObserver(std::function<void(const FaultSite& site, bool failing)> observer) {
    Observer() = std::move(observer);
    detail::state.anyArmed = AnyArmed();
}

}  // namespace seams
