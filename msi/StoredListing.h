// The last listing of a session, kept in the property BROWSEIIS_SITE_LISTING (the pools' for pools): the
// agent's stream, so that the chosen item's details can be read again (ReadIisSite on a dialog's Next
// button) without another run, or, where the listing gave nothing to choose from, why, so that a session
// that is not elevated says it again instead of asking for consent again (AgentListing.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/decoder/DecodedRecord.h"
#include "msi/InstallerSession.h"
#include "msi/PickerProperties.h"

namespace browse::picker {

// `stream` is the agent's whole stream (UTF-16LE bytes).
void StoreListing(win::installer::Session& session, const PickerProperties& names, std::string_view stream);

// A listing that failed, kept with its one-line reason (UTF-16).
void StoreFailure(win::installer::Session& session, const PickerProperties& names, std::u16string_view reason);

// The agent's stream (UTF-16LE bytes) of the last listing; nullopt when none was kept.
std::optional<std::string> StoredStream(win::installer::Session& session, const PickerProperties& names);

// Why the last listing failed; nullopt when none was kept or it gave a stream.
std::optional<std::u16string> StoredFailure(win::installer::Session& session, const PickerProperties& names);

// The records of the last listing; nullopt when none was kept (no listing ran, or it failed).
std::optional<std::vector<frontend::DecodedRecord>> StoredListing(win::installer::Session& session,
                                                                  const PickerProperties& names);

}  // namespace browse::picker
