// What the simulated machine answers of the FrontEnd's process and session, and the failure seam's sites
// (seams/FaultSite.h) that make it answer otherwise: a 64-bit, elevated process whose consent prompts
// are accepted, unless a test arms one of these.
#pragma once

#include "seams/FaultSite.h"

namespace win::posix {

namespace faults {

// Armed: this process answers as a 32-bit one on 64-bit Windows (IsWow64Process).
inline constinit seams::FaultSite Wow64Process{"Wow64Process"};
// Armed: this process's token is not elevated (TokenElevation), as under UAC's filtered token.
inline constinit seams::FaultSite TokenElevation{"TokenElevation"};
// Armed: the consent prompt for an elevated start is declined (ShellExecuteExW "runas" fails with
// ERROR_CANCELLED).
inline constinit seams::FaultSite ConsentPrompt{"ConsentPrompt"};

}  // namespace faults

bool RunsAsWow64Process();
bool TokenIsElevated();
// An elevated start through the consent prompt, recorded as the call "ShellExecuteExW(runas)" (one prompt
// shown); false when it is declined.
bool ConsentGiven();

}  // namespace win::posix
