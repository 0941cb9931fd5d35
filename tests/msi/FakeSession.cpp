#include "FakeSession.h"

#include <limits>

namespace pickertest {

using win::installer::InstallerError;
using win::installer::ListRow;
using win::installer::NumberedRow;

std::u16string FakeSession::GetProperty(std::u16string_view name) {
    const auto found = properties.find(std::u16string(name));
    return found == properties.end() ? std::u16string() : found->second;
}

// The Windows Installer removes a property set to empty text.
void FakeSession::SetProperty(std::u16string_view name, std::u16string_view value) {
    if (value.empty()) {
        properties.erase(std::u16string(name));
        return;
    }
    properties[std::u16string(name)] = value;
}

void FakeSession::Log(std::u16string_view line) {
    log.emplace_back(line);
}

void FakeSession::ShowError(std::u16string_view message) {
    errors.emplace_back(message);
}

bool FakeSession::HasTable(std::u16string_view table) {
    return tables.contains(std::u16string(table));
}

std::vector<NumberedRow> FakeSession::ListRows(std::u16string_view table, std::u16string_view property) {
    std::vector<NumberedRow> rows;
    if (!HasTable(table)) return rows;
    const Table& rowsOfTable = tables[std::u16string(table)];
    const std::u16string key(property);
    for (auto it = rowsOfTable.lower_bound({key, std::numeric_limits<int>::min()});
         it != rowsOfTable.end() && it->first.first == key; ++it)
        rows.push_back({it->first.second, it->second.row});
    return rows;
}

void FakeSession::DeleteListRow(std::u16string_view table, std::u16string_view property, int order) {
    if (!HasTable(table)) return;
    tables[std::u16string(table)].erase({std::u16string(property), order});
}

void FakeSession::InsertListRow(std::u16string_view table, std::u16string_view property, const NumberedRow& row) {
    if (!HasTable(table)) throw InstallerError("MsiDatabaseOpenViewW failed (error 1615)");
    Table& rowsOfTable = tables[std::u16string(table)];
    const std::pair<std::u16string, int> key{std::u16string(property), row.order};
    if (rowsOfTable.contains(key) || refuses(row)) throw InstallerError("MsiViewModify (insert) failed (error 1627)");
    rowsOfTable.emplace(key, StoredRow{row.row, false});
}

void FakeSession::AddAuthorsRow(std::u16string_view table, std::u16string_view property, const NumberedRow& row) {
    tables[std::u16string(table)][{std::u16string(property), row.order}] = StoredRow{row.row, true};
}

std::optional<std::string> FakeSession::ReadBinary(std::u16string_view name) {
    const auto found = binary.find(std::u16string(name));
    if (found == binary.end()) return std::nullopt;
    return found->second;
}

std::vector<ListRow> FakeSession::Rows(std::u16string_view table, std::u16string_view property) {
    std::vector<ListRow> rows;
    for (const NumberedRow& row : ListRows(table, property)) rows.push_back(row.row);
    return rows;
}

}  // namespace pickertest
