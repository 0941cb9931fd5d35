// The configuration layer's in-memory diagnostic trail. Nothing reads it and nothing leaves the process.
#pragma once

#include <vector>

#include "platform/WinTypes.h"

namespace browse {

using win::WideString;

// Appends `text` unless it repeats the last entry.
void AddTrailMessage(const WideString& text);

// The process-wide trail, for tests.
const std::vector<WideString>& MessageTrail();
void ClearMessageTrailForTesting();

} // namespace browse
