// The two custom actions of BrowseIisPicker.dll, ListIisSites and ListIisAppPools: start the agent,
// read its stream as the reference FrontEnd does, and hand the installer what the user can choose from.
//
// Properties read:
//   BROWSEIIS_PROPERTY  the property the lists are for (default IISSITE, or IISAPPPOOL for pools)
//   BROWSEAGENT_PATH    the folder that holds BrowseAgent.exe; empty: the package's Binary row BrowseAgent
//   MsiRunningElevated  only to say why a list is empty
// Left behind:
//   the temporary rows of that property in the ComboBox and ListBox tables (those the package has)
//   BROWSEIIS_COUNT     the number of choices ("0" when none could be listed)
//   BROWSEIIS_NAMES     their names joined by ";"
//   BROWSEIIS_ERROR     empty, or one line saying why nothing was listed (also written to the log)
//   the property itself, set to the first name when it is empty
// Nothing fails the installation: every failure ends in BROWSEIIS_COUNT 0 and BROWSEIIS_ERROR.
#pragma once

#include <chrono>

#include "msi/PickerChoices.h"
#include "platform/frontend/AgentLauncher.h"
#include "platform/frontend/InstallerSession.h"

namespace browse::picker {

// An agent that has not finished by then is ended and the listing counts as failed: an installer's
// dialog must never wait on it for ever. A hosting server's 100,000 sites take a few seconds.
inline constexpr std::chrono::milliseconds kListingTimeLimit = std::chrono::minutes(2);

// `launch` carries what the caller adds to every start of the agent (the tests' simulated machine);
// the agent's path and arguments are the picker's. Raises only what the session raises while the
// outcome is handed over.
void ListIisItems(win::installer::Session& session, PickerKind kind, const win::launcher::AgentLaunch& launch = {},
                  std::chrono::milliseconds timeLimit = kListingTimeLimit);

}  // namespace browse::picker
