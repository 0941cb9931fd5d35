// What the user chooses from: the web sites or the application pools of the agent's stream, and the row
// each one is in the installer's list (the value the property takes, the text the user sees).
#pragma once

#include <vector>

#include "frontend/decoder/DecodedRecord.h"
#include "msi/InstallerSession.h"
#include "msi/PickerProperties.h"

namespace browse::picker {

// The Site records of a sites stream (applications and virtual directories are not choices), or the
// AppPool records of a pools stream, in stream order.
std::vector<frontend::DecodedRecord> ItemsOf(const std::vector<frontend::DecodedRecord>& records, PickerKind kind);

// The value is the name as it stands; the text:
//   a site   "Default Web Site (id 1, http *:80:)": its id and first binding, http before https
//            ("Intranet (id 3)" without a binding);
//   a pool   "DefaultAppPool (v4.0, Integrated, Started)": runtime, pipeline and state ("no managed
//            code" for an empty runtime).
win::installer::ListRow RowOf(const frontend::DecodedRecord& item, PickerKind kind);

}  // namespace browse::picker
