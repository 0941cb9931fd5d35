#include "frontend/TextTable.h"

#include <algorithm>
#include <cstdint>

namespace browse::frontend {
namespace {

bool IsCombining(char32_t code) {
    return (code >= 0x0300 && code <= 0x036F) || (code >= 0x200B && code <= 0x200F) ||
           (code >= 0xFE20 && code <= 0xFE2F);
}

bool IsWide(char32_t code) {
    return (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF && code != 0x303F) ||
           (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
           (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
           (code >= 0xFFE0 && code <= 0xFFE6) || (code >= 0x1F300 && code <= 0x1F64F) ||
           (code >= 0x1F900 && code <= 0x1F9FF) || (code >= 0x20000 && code <= 0x3FFFD);
}

// The code point that starts at `i` of well-formed UTF-8 (what our conversions produce); moves `i` on.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<std::uint8_t>(text[i++]);
    const int trailing = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t code = trailing == 0 ? lead : lead & (0x3F >> trailing);
    for (int k = 0; k < trailing && i < text.size(); ++k)
        code = (code << 6) | (static_cast<std::uint8_t>(text[i++]) & 0x3F);
    return code;
}

std::vector<std::size_t> ShownColumns(const TextTable& table) {
    std::vector<std::size_t> shown;
    for (std::size_t column = 0; column < table.headers.size(); ++column) {
        const bool used =
            std::any_of(table.rows.begin(), table.rows.end(), [&](const auto& row) { return !row.at(column).empty(); });
        if (used) shown.push_back(column);
    }
    return shown;
}

std::vector<std::string_view> CellLines(std::string_view cell) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t end = cell.find('\n'); end != std::string_view::npos; end = cell.find('\n', start)) {
        lines.push_back(cell.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(cell.substr(start));
    return lines;
}

std::size_t CellWidth(std::string_view cell) {
    std::size_t width = 0;
    for (std::string_view line : CellLines(cell)) width = std::max(width, DisplayWidth(line));
    return width;
}

void WriteRow(std::ostream& out, const std::vector<std::string>& cells, const std::vector<std::size_t>& shown,
              const std::vector<std::size_t>& widths) {
    std::vector<std::vector<std::string_view>> lines;
    std::size_t height = 1;
    for (std::size_t column : shown) {
        lines.push_back(CellLines(cells.at(column)));
        height = std::max(height, lines.back().size());
    }
    for (std::size_t row = 0; row < height; ++row) {
        std::string line;
        for (std::size_t k = 0; k < shown.size(); ++k) {
            const std::string_view text = row < lines[k].size() ? lines[k][row] : std::string_view();
            line += text;
            if (k + 1 < shown.size()) line.append(widths[k] - DisplayWidth(text) + 2, ' ');
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    }
}

}  // namespace

std::size_t DisplayWidth(std::string_view utf8) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t code = NextCodePoint(utf8, i);
        width += IsCombining(code) ? 0 : IsWide(code) ? 2 : 1;
    }
    return width;
}

void WriteTextTable(std::ostream& out, const TextTable& table) {
    const std::vector<std::size_t> shown = ShownColumns(table);
    std::vector<std::size_t> widths;
    for (std::size_t column : shown) {
        std::size_t width = CellWidth(table.headers[column]);
        for (const auto& row : table.rows) width = std::max(width, CellWidth(row.at(column)));
        widths.push_back(width);
    }
    WriteRow(out, table.headers, shown, widths);
    for (const auto& row : table.rows) WriteRow(out, row, shown, widths);
}

}  // namespace browse::frontend
