#include "FakeSession.h"

namespace pickertest {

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

bool FakeSession::ReplaceListRows(std::u16string_view table, std::u16string_view property,
                                  const std::vector<win::installer::ListRow>& rows) {
    const auto found = tables.find(std::u16string(table));
    if (found == tables.end()) return false;
    found->second[std::u16string(property)] = rows;
    return true;
}

std::optional<std::string> FakeSession::ReadBinary(std::u16string_view name) {
    const auto found = binary.find(std::u16string(name));
    if (found == binary.end()) return std::nullopt;
    return found->second;
}

std::vector<win::installer::ListRow> FakeSession::Rows(std::u16string_view table, std::u16string_view property) const {
    const auto found = tables.find(std::u16string(table));
    if (found == tables.end()) return {};
    const auto rows = found->second.find(std::u16string(property));
    return rows == found->second.end() ? std::vector<win::installer::ListRow>() : rows->second;
}

}  // namespace pickertest
