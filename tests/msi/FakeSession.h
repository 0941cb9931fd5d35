// An installer session kept in memory for the picker's tests: properties, log lines, the temporary rows
// of the list tables the package has, and its Binary rows, as the Windows Installer would keep them.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/frontend/InstallerSession.h"

namespace pickertest {

class FakeSession : public win::installer::Session {
public:
    // A package with a ComboBox and a ListBox table and no Binary row.
    FakeSession() = default;

    std::map<std::u16string, std::u16string> properties;
    std::vector<std::u16string> log;
    // The package's list tables: the rows of each property, in order.
    std::map<std::u16string, std::map<std::u16string, std::vector<win::installer::ListRow>>> tables{{u"ComboBox", {}},
                                                                                                    {u"ListBox", {}}};
    std::map<std::u16string, std::string> binary;

    std::u16string GetProperty(std::u16string_view name) override;
    void SetProperty(std::u16string_view name, std::u16string_view value) override;
    void Log(std::u16string_view line) override;
    bool ReplaceListRows(std::u16string_view table, std::u16string_view property,
                         const std::vector<win::installer::ListRow>& rows) override;
    std::optional<std::string> ReadBinary(std::u16string_view name) override;

    // The rows of `property` in `table`; empty for a table the package does not have.
    std::vector<win::installer::ListRow> Rows(std::u16string_view table, std::u16string_view property) const;
};

}  // namespace pickertest
