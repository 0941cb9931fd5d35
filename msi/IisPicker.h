// The custom actions of BrowseIisPicker.dll, for sites and for pools alike:
//   ListIisSites / ListIisAppPools    start the agent, read its stream as the reference FrontEnd does,
//                                     and hand the installer what the user can choose from;
//   ReadIisSite / ReadIisAppPool      the chosen item's details again, for the list property's value now;
//   CheckIisSite / CheckIisAppPool    stop an installation (a silent one, say) whose list property names
//                                     no listed item.
// Properties read, with P the list property (BROWSEIIS_SITE_PROPERTY, default IISSITE; for pools
// BROWSEIIS_APPPOOL_PROPERTY, default IISAPPPOOL):
//   BROWSEAGENT_PATH          the folder that holds BrowseAgent.exe (and BrowseIisLister.exe); empty: the
//                             package's Binary rows BrowseAgent (and BrowseIisLister)
//   BROWSEIIS_ELEVATE, BROWSEIIS_APPPOOLS   how a session that is not elevated lists (AgentListing.h,
//                             ElevatedListing.h)
//   BROWSEIIS_APPPOOL_RUNTIME, BROWSEIIS_APPPOOL_PIPELINE   the pool list's filters (PoolFilter.h)
//   BROWSEIIS_SITE_ACCEPT     values of P the check lets through besides the listed items (the values of
//                             the package's own rows), joined by ";"
//   BROWSEIIS_SITE_NODEFAULT  set: P is not set to the first item, so an installation must name one
//   MsiRunningElevated        only to say why a list is empty
// Left behind by a listing (the names are the sites'; the pools' say APPPOOL for SITE):
//   the rows of P in the ComboBox and ListBox tables (those the package has; PickerRows.h)
//   BROWSEIIS_SITE_COUNT      the number offered: items without a name are not ("0" when none could be listed)
//   BROWSEIIS_SITE_NAMES      their names joined by ";"
//   BROWSEIIS_SITE_ERROR      empty, or one line saying why nothing was listed or what was left out (also
//                             written to the log)
//   BROWSEIIS_SITE_LISTING    what the listing gave, for the details and the check (StoredListing.h)
//   P itself, set to the first name offered when it is empty (and NODEFAULT is not set), or to the exact
//   name its value stands for (NamedItem.h), and the chosen item's details (ChosenItem.h)
// Listing and reading never fail the installation; every failure ends in an error property.
#pragma once

#include <chrono>

#include "msi/AgentRun.h"
#include "msi/InstallerSession.h"
#include "msi/PickerProperties.h"
#include "platform/frontend/AgentLauncher.h"

namespace browse::picker {

// `launch` carries what the caller adds to every start of the agent (the tests' simulated machine);
// the agent's path and arguments are the picker's. Raises only what the session raises while the
// outcome is handed over.
void ListIisItems(win::installer::Session& session, PickerKind kind, const win::launcher::AgentLaunch& launch = {},
                  std::chrono::milliseconds timeLimit = kListingTimeLimit);

// Sets the chosen item's details for P's value from the last listing of the session, without starting
// the agent again.
void ReadIisItem(win::installer::Session& session, PickerKind kind);

// True when P names an item of the last listing, or is a value BROWSEIIS_SITE_ACCEPT lets through.
// Otherwise shows one error message, which the log carries too, and answers false: the caller fails
// the installation.
bool CheckIisItem(win::installer::Session& session, PickerKind kind);

}  // namespace browse::picker
