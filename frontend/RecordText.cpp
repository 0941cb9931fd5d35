#include "frontend/RecordText.h"

#include <cstdio>
#include <vector>

#include "platform/Utf.h"

namespace browse::frontend {
namespace {

bool IsControl(char16_t unit) {
    return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
}

// The marks and overrides that reorder text on screen: one of them in a name could make a terminal show
// another name.
bool IsBidiControl(char16_t unit) {
    return unit == 0x061C || unit == 0x200E || unit == 0x200F || (unit >= 0x202A && unit <= 0x202E) ||
           (unit >= 0x2066 && unit <= 0x2069);
}

void AppendEscaped(std::u16string& shown, char16_t unit) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(unit));
    for (const char* c = escape; *c != '\0'; ++c) shown.push_back(static_cast<char16_t>(*c));
}

void AppendLines(std::vector<std::string>& lines, const std::vector<std::u16string>& list, std::string_view prefix) {
    for (const auto& element : list) lines.push_back(std::string(prefix) + DisplayText(element));
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += (&line == &lines.front() ? "" : "\n") + line;
    return out;
}

}  // namespace

bool IsKind(const DecodedRecord& record, RecordKind kind) {
    return record.kind == static_cast<std::int32_t>(kind);
}

std::string DisplayText(std::u16string_view text) {
    std::u16string shown;
    shown.reserve(text.size());
    for (const char16_t unit : text) {
        if (IsControl(unit) || IsBidiControl(unit))
            AppendEscaped(shown, unit);
        else
            shown.push_back(unit);
    }
    return win::Utf16ToUtf8(shown);
}

std::string KindWord(const DecodedRecord& record) {
    if (IsKind(record, RecordKind::Site)) return "site";
    if (IsKind(record, RecordKind::AppPool)) return "application pool";
    if (IsKind(record, RecordKind::Application)) return record.isApplication ? "application" : "virtual directory";
    return "kind " + std::to_string(record.kind);
}

std::optional<std::string> KindName(const DecodedRecord& record) {
    if (IsKind(record, RecordKind::Site)) return "site";
    if (IsKind(record, RecordKind::AppPool)) return "appPool";
    if (IsKind(record, RecordKind::Application)) return record.isApplication ? "application" : "virtualDirectory";
    return std::nullopt;
}

std::string SiteStateWord(std::int32_t state) {
    return win::Utf16ToUtf8(StateWord(state));
}

std::string BindingLines(const DecodedRecord& record) {
    std::vector<std::string> lines;
    AppendLines(lines, record.httpBindings, "http ");
    AppendLines(lines, record.httpsBindings, "https ");
    return JoinLines(lines);
}

std::string RuntimeText(const DecodedRecord& record) {
    if (record.runtimeVersion.empty()) return "no managed code";
    return DisplayText(record.runtimeVersion);
}

}  // namespace browse::frontend
