#include "platform/TestSeams.h"

#include <array>
#include <utility>

namespace win::seams {
namespace {

struct ArmedFault {
    unsigned remaining = 0;  // calls until the one that fails; 0 when not armed
    bool everyCall = false;
    FaultMode mode = FaultMode::Fail;
};

struct SeamState {
    std::array<ArmedFault, static_cast<size_t>(Fault::Count_)> armed{};
    std::array<unsigned long long, static_cast<size_t>(Fault::Count_)> calls{};
    unsigned long long failableCalls = 0;
    unsigned long long failAtCall = 0;  // 0: not armed
    std::vector<std::string> recorded;
};

SeamState& State() {
    static SeamState state;
    return state;
}

} // namespace

void ArmFault(Fault site, unsigned nth, FaultMode mode) {
    ArmedFault& fault = State().armed[static_cast<size_t>(site)];
    fault.everyCall = nth == 0;
    fault.remaining = nth;
    fault.mode = mode;
}

void ArmNthFailableCall(unsigned long long nth) {
    State().failAtCall = State().failableCalls + nth;
}

unsigned long long FailableCallCount() { return State().failableCalls; }

unsigned long long CallCount(Fault site) { return State().calls[static_cast<size_t>(site)]; }

void ResetFaults() {
    SeamState& state = State();
    state.armed = {};
    state.calls = {};
    state.failableCalls = 0;
    state.failAtCall = 0;
}

std::optional<FaultMode> ShouldFail(Fault site) {
    SeamState& state = State();
    ++state.calls[static_cast<size_t>(site)];
    ++state.failableCalls;
    if (state.failAtCall != 0 && state.failableCalls == state.failAtCall) return FaultMode::Fail;
    ArmedFault& fault = state.armed[static_cast<size_t>(site)];
    if (fault.everyCall) return fault.mode;
    if (fault.remaining == 0) return std::nullopt;
    if (--fault.remaining != 0) return std::nullopt;
    return fault.mode;
}

void RecordCall(std::string call) { State().recorded.push_back(std::move(call)); }

std::vector<std::string> RecordedCalls() { return State().recorded; }

void ClearRecordedCalls() { State().recorded.clear(); }

} // namespace win::seams
