// The configuration layer's in-memory diagnostic trail. Nothing reads it and nothing leaves the process.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "apphost/TrailTemplate.h"
#include "platform/WinTypes.h"

namespace browse {

using win::WideString;

// Appends `text` unless it repeats the last entry.
void AddTrailMessage(std::u16string_view text);
// The same for the message of `form` with `values` between its fixed texts, without joining them first.
void AddTrailMessage(const TrailTemplate& form, std::initializer_list<std::u16string_view> values);

// The process-wide trail, for tests.
std::vector<WideString> MessageTrail();
void ClearMessageTrailForTesting();

}  // namespace browse
