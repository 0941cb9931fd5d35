// One run of the agent for the picker: the agent found (AgentSource.h), started with the mode of the
// list, elevated as the package allows, served and read to its end within a time limit.
//
// Elevation. Under UAC an administrator who double-clicks a package runs its user interface, and its
// immediate custom actions, with a filtered token, where the agent lists nothing. The property
// BROWSEIIS_ELEVATE says what the picker does then:
//   empty or "prompt"  (the default) start the agent through the consent prompt (the shell's "runas"): an
//                      administrator consents, a standard user types an administrator's credentials
//   "no"               start the agent as the installer runs (it lists nothing where that is not elevated)
// An elevated installer (a silent installation from an elevated prompt) starts the agent directly, and a
// silent installation (UILevel 2) never prompts: it lists only where it runs elevated.
//
// A session that is not elevated lists once: a later listing of the same kind (the execute sequence's,
// whose immediate actions run with the user's filtered token) takes what the last one kept
// (BROWSEIIS_SITE_LISTING, which a package makes secure so that the user interface's listing reaches the
// execute sequence): its stream, or why it failed, instead of asking for consent again. A prompt that was
// declined is kept for the other kind too, so that a package that lists sites and pools asks once and
// takes no for an answer. A Refresh button that is to list afresh empties the property first (the
// sample's does). An elevated session always lists afresh.
//
// Each list is its own run of the agent, and each run through the consent prompt its own prompt. A
// package that lists sites and pools and carries the lister asks once for both (ElevatedListing.h); one
// that must not ask at all is started elevated (a bootstrapper that asks for administrator rights, or
// msiexec from an elevated prompt): the picker then starts the agent directly.
#pragma once

#include <chrono>
#include <string>

#include "msi/AgentRun.h"
#include "msi/InstallerSession.h"
#include "msi/PickerProperties.h"
#include "platform/frontend/AgentLauncher.h"

namespace browse::picker {

inline constexpr char16_t kElevateProperty[] = u"BROWSEIIS_ELEVATE";

// What a listing gave to decode.
struct AgentStream {
    std::string bytes;  // the agent's stream, UTF-16LE
    // The agent ran elevated, through the consent prompt, where this process is not: what it read, this
    // process may not be allowed to read (the diagnosis of an empty listing).
    bool elevatedApart = false;
};

// The agent's stream, whole. Raises ListingError for an agent that failed, was ended, or did not finish
// within `timeLimit`, or that could not be started elevated where it had to be, and what the agent's
// source or the launcher raise (one line each).
AgentStream RunAgentForList(win::installer::Session& session, PickerKind kind, win::launcher::AgentLaunch launch,
                            std::chrono::milliseconds timeLimit);

// The stream to decode: in a session that is not elevated, what the last listing kept in `names.listing`
// (raising ListingError with its reason when that failed), or else the agent's (RunAgentForList). Logs
// which.
AgentStream ListingStream(win::installer::Session& session, const PickerProperties& names, PickerKind kind,
                          const win::launcher::AgentLaunch& launch, std::chrono::milliseconds timeLimit);

}  // namespace browse::picker
