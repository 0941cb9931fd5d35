// The calls of the POSIX stand-ins whose effects leave no trace in the stream (redirection, the
// installer export), recorded for the tests to read. Recording is off unless a test program turns it on
// (tests/support/recording/): no test reads the records of the agent's own process, and a large run makes
// a million of these calls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace seams {

namespace detail {
extern constinit bool recordingCalls;
}  // namespace detail

// Records `call`, such as "Wow64DisableWow64FsRedirection" or "MsiExport64(0,16)"; nothing while
// recording is off.
void RecordCall(std::string_view call);
void SetCallRecording(bool on);
inline bool RecordingCalls() {
    return detail::recordingCalls;
}
std::vector<std::string> RecordedCalls();
void ClearRecordedCalls();

}  // namespace seams
