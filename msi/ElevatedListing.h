// Sites and pools after one consent prompt. A package that lists both, in a session that is not elevated,
// would ask twice were each list its own elevated run of the agent. Where the package carries the lister
// (BrowseIisLister: in BROWSEAGENT_PATH's folder, or the Binary row BrowseIisLister), the first listing
// starts the lister through the prompt instead, which runs the agent it carries for each list not yet
// made (ListingFrames.h), and keeps the other list's outcome for its own action, which then asks nothing.
#pragma once

#include <chrono>
#include <optional>

#include "msi/AgentListing.h"
#include "msi/InstallerSession.h"
#include "msi/PickerProperties.h"
#include "platform/frontend/AgentLauncher.h"

namespace browse::picker {

inline constexpr char16_t kListerFolderFile[] = u"BrowseIisLister.exe";
inline constexpr char16_t kListerBinaryName[] = u"BrowseIisLister";

// The stream of `kind`, listed through the lister together with the other list, when the package lists
// that too (pools: BROWSEIIS_APPPOOLS is set) and nothing of it is kept; nullopt when there is no other
// list to make or no lister to make it with (each list then asks on its own). Raises ListingError as
// RunAgentForList does, and ElevationDeclined for a declined prompt.
std::optional<AgentStream> ListThroughLister(win::installer::Session& session, PickerKind kind,
                                             const win::launcher::AgentLaunch& launch,
                                             std::chrono::milliseconds timeLimit);

}  // namespace browse::picker
