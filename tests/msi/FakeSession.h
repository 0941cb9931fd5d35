// An installer session kept in memory for the picker's tests: properties, log lines and error messages,
// the rows of the list tables the package has, and its Binary rows, as the Windows Installer keeps them.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "msi/InstallerSession.h"

namespace pickertest {

class FakeSession : public win::installer::Session {
public:
    // A row as the table keeps it, under its property and order.
    struct StoredRow {
        win::installer::ListRow row;
        bool persistent = false;  // the author's own row, in the package file
    };
    using Table = std::map<std::pair<std::u16string, int>, StoredRow>;

    // A package with a ComboBox and a ListBox table and no Binary row.
    FakeSession() = default;

    std::map<std::u16string, std::u16string> properties;
    std::vector<std::u16string> log;
    std::vector<std::u16string> errors;
    // The package's list tables.
    std::map<std::u16string, Table> tables{{u"ComboBox", {}}, {u"ListBox", {}}};
    std::map<std::u16string, std::string> binary;
    // The failure seam of inserts: a row it answers true for is refused as the table would refuse it.
    // By default, as the installer does, a row without a value (the Value column takes no empty text).
    std::function<bool(const win::installer::NumberedRow&)> refuses = [](const win::installer::NumberedRow& row) {
        return row.row.value.empty();
    };

    std::u16string GetProperty(std::u16string_view name) override;
    void SetProperty(std::u16string_view name, std::u16string_view value) override;
    void Log(std::u16string_view line) override;
    void ShowError(std::u16string_view message) override;
    bool HasTable(std::u16string_view table) override;
    std::vector<win::installer::NumberedRow> ListRows(std::u16string_view table, std::u16string_view property) override;
    void DeleteListRow(std::u16string_view table, std::u16string_view property, int order) override;
    void InsertListRow(std::u16string_view table, std::u16string_view property,
                       const win::installer::NumberedRow& row) override;
    std::optional<std::string> ReadBinary(std::u16string_view name) override;

    // A persistent row of the package's own.
    void AddAuthorsRow(std::u16string_view table, std::u16string_view property, const win::installer::NumberedRow& row);
    // The rows of `property` in `table` in Order, without their numbers; empty for a table the package
    // does not have.
    std::vector<win::installer::ListRow> Rows(std::u16string_view table, std::u16string_view property);
};

}  // namespace pickertest
