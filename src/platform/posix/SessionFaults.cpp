#include "platform/posix/SessionFaults.h"

#include "seams/CallRecording.h"

namespace win::posix {
namespace {

bool Armed(seams::FaultSite& site) {
    seams::FaultMode ignored;
    return seams::Armed(site, ignored);
}

}  // namespace

bool RunsAsWow64Process() {
    return Armed(faults::Wow64Process);
}

bool TokenIsElevated() {
    return !Armed(faults::TokenElevation);
}

bool ConsentGiven() {
    seams::RecordCall("ShellExecuteExW(runas)");
    return !Armed(faults::ConsentPrompt);
}

}  // namespace win::posix
