// The list rows of a picker run in the package's ComboBox and ListBox tables. A run removes only the
// rows an earlier run added for the same property (remembered in a private property), never the
// author's own rows (a persistent "Create a new site", say), and numbers its rows after the author's.
// Names are written escaped, so that the installer's formatting of the two columns gives them back
// exactly.
#pragma once

#include <string>
#include <vector>

#include "msi/InstallerSession.h"
#include "msi/PickerProperties.h"

namespace browse::picker {

// What did not go into the tables, one short clause each ("the ComboBox table took no row: ..."); none
// when every row went into every table the package has. A package with neither table is a note too:
// its list would stay empty without a word.
std::vector<std::u16string> PlaceRows(win::installer::Session& session, const PickerProperties& names,
                                      const std::vector<win::installer::ListRow>& rows);

}  // namespace browse::picker
