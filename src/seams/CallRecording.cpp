#include "seams/CallRecording.h"

#include <cstdint>
#include <deque>
#include <unordered_map>

namespace seams {
namespace {

// A run writes to the pipe hundreds of thousands of times, with few distinct texts, so each call is kept
// as the number of its text.
struct Recorded {
    std::deque<std::string> texts;  // a deque never moves its strings, so the views below stay valid
    std::unordered_map<std::string_view, std::uint32_t> numbers;
    std::vector<std::uint32_t> calls;
};

Recorded& TheRecorded() {
    static Recorded recorded;
    return recorded;
}

}  // namespace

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

}  // namespace seams
