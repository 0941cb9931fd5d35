// The system message texts that FormatMessageW gives on the simulated machine.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/WinTypes.h"

namespace win::posix {

// The system's text for `messageId`, with the CR LF that ends it; none when the system has no text.
std::optional<std::u16string_view> SystemMessageText(DWORD messageId);

// Lets a test give `messageId` another text, or none, until the overrides are reset.
void OverrideSystemMessageForTesting(DWORD messageId, std::optional<std::u16string> text);
void ResetSystemMessagesForTesting();

}  // namespace win::posix
