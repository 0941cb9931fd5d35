#include "platform/TestSeams.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace win::seams {
namespace {

struct ArmedFault {
    unsigned remaining = 0;  // calls until the one that fails; 0 when not armed
    bool everyCall = false;
    FaultMode mode = FaultMode::Fail;
};

struct ArmedState {
    std::array<ArmedFault, static_cast<size_t>(Fault::Count_)> armed{};
    unsigned long long failAtCall = 0;  // 0: not armed
};

constinit ArmedState armedState;

// The recorded calls: a run writes to the pipe hundreds of thousands of times, with few distinct texts,
// so each call is kept as the number of its text.
struct Recorded {
    std::deque<std::string> texts;  // a deque never moves its strings, so the views below stay valid
    std::unordered_map<std::string_view, std::uint32_t> numbers;
    std::vector<std::uint32_t> calls;
};

Recorded& TheRecorded() {
    static Recorded recorded;
    return recorded;
}

std::function<void(Fault, bool)>& Observer() {
    static std::function<void(Fault, bool)> observer;
    return observer;
}

// An observer must see every call, so it takes the armed path as well.
bool AnyArmed() {
    if (armedState.failAtCall != 0 || Observer()) return true;
    for (const ArmedFault& fault : armedState.armed)
        if (fault.everyCall || fault.remaining != 0) return true;
    return false;
}

}  // namespace

namespace detail {

constinit SeamCounters counters;

namespace {

std::optional<FaultMode> Answer(Fault site) {
    if (armedState.failAtCall != 0 && counters.failableCalls == armedState.failAtCall) return FaultMode::Fail;
    ArmedFault& fault = armedState.armed[static_cast<size_t>(site)];
    if (fault.everyCall) return fault.mode;
    if (fault.remaining == 0) return std::nullopt;
    if (--fault.remaining != 0) return std::nullopt;
    return fault.mode;
}

}  // namespace

}  // namespace detail

// Once armed, a fault stays counted as armed until the faults are reset, though it may have been spent.
std::optional<FaultMode> ArmedAnswer(Fault site) {
    const std::optional<FaultMode> answer = detail::Answer(site);
    if (Observer()) Observer()(site, answer.has_value());
    return answer;
}

void ArmFault(Fault site, unsigned nth, FaultMode mode) {
    ArmedFault& fault = armedState.armed[static_cast<size_t>(site)];
    fault.everyCall = nth == 0;
    fault.remaining = nth;
    fault.mode = mode;
    detail::counters.anyArmed = AnyArmed();
}

void ArmNthFailableCall(unsigned long long nth) {
    armedState.failAtCall = detail::counters.failableCalls + nth;
    detail::counters.anyArmed = AnyArmed();
}

unsigned long long FailableCallCount() {
    return detail::counters.failableCalls;
}

unsigned long long CallCount(Fault site) {
    return detail::counters.calls[static_cast<size_t>(site)];
}

void ResetFaults() {
    armedState = ArmedState{};
    detail::counters = detail::SeamCounters{};
    detail::counters.anyArmed = AnyArmed();
}

void SetFailableCallObserver(std::function<void(Fault site, bool failing)> observer) {
    Observer() = std::move(observer);
    detail::counters.anyArmed = AnyArmed();
}

namespace detail {
constinit bool recordingCalls = false;
}  // namespace detail

void SetCallRecording(bool on) {
    detail::recordingCalls = on;
}

void RecordCall(std::string_view call) {
    if (!RecordingCalls()) return;
    Recorded& recorded = TheRecorded();
    auto found = recorded.numbers.find(call);
    if (found == recorded.numbers.end()) {
        recorded.texts.emplace_back(call);
        try {
            const auto number = static_cast<std::uint32_t>(recorded.texts.size() - 1);
            found = recorded.numbers.emplace(recorded.texts.back(), number).first;
        } catch (...) {
            recorded.texts.pop_back();
            throw;
        }
    }
    recorded.calls.push_back(found->second);
}

std::vector<std::string> RecordedCalls() {
    const Recorded& recorded = TheRecorded();
    std::vector<std::string> calls;
    calls.reserve(recorded.calls.size());
    for (std::uint32_t number : recorded.calls) calls.push_back(recorded.texts[number]);
    return calls;
}

void ClearRecordedCalls() {
    TheRecorded().calls.clear();
}

}  // namespace win::seams
