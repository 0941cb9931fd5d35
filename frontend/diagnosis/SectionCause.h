// The causes the configuration system itself tells: a section that cannot be opened (the file missing,
// unreadable or not well-formed, in the configuration system's words from its error information), or
// one that holds none of the items asked for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frontend/diagnosis/EmptyListing.h"
#include "platform/AppHostInterfaces.h"

namespace browse::diagnosis {

// Opens the section of `kind` at MACHINE/WEBROOT/APPHOST, as the agent does. `shownConfig`, when not
// empty, replaces the file name of the error information.
std::optional<std::string> SectionCause(win::IAppHostAdminManager& manager, ListingKind kind,
                                        const std::string& shownConfig);

// The system's text for `hr`, with the code: "The system cannot find the file specified (0x80070002)".
std::string HresultText(win::HRESULT hr);

// The error information's description ("Filename: F\r\nLine number: N\r\nError: E\r\n\r\n") as one line:
// "F, line N: E"; its lines joined when it has another shape.
std::string ConfigurationErrorLine(std::u16string_view description, const std::string& shownConfig);

}  // namespace browse::diagnosis
