#include "frontend/TextTable.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace browse::frontend {
namespace {

// Ends each stored cell; cells hold no control characters but the line break.
constexpr char CellEnd = '\x1F';
constexpr std::string_view Ellipsis = "\u2026";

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

std::size_t CodePointWidth(char32_t code) {
    return IsCombining(code) ? 0 : IsWide(code) ? 2 : 1;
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

// Each line of the cell within the widest a cell is shown.
std::string CutCell(std::string_view cell, std::size_t& width) {
    std::string out;
    width = 0;
    bool first = true;
    for (std::string_view line : CellLines(cell)) {
        if (!first) out += '\n';
        first = false;
        const std::string cut = CutToWidth(line, MaxCellWidth);
        width = std::max(width, DisplayWidth(cut));
        out += cut;
    }
    return out;
}

void WriteRow(std::ostream& out, const std::vector<std::string_view>& cells, const std::vector<std::size_t>& shown,
              const std::vector<std::size_t>& widths) {
    std::vector<std::vector<std::string_view>> lines;
    std::size_t height = 1;
    for (std::size_t column : shown) {
        lines.push_back(CellLines(cells.at(column)));
        height = std::max(height, lines.back().size());
    }
    std::string line;
    for (std::size_t row = 0; row < height; ++row) {
        line.clear();
        for (std::size_t k = 0; k < shown.size(); ++k) {
            const std::string_view text = row < lines[k].size() ? lines[k][row] : std::string_view();
            line += text;
            if (k + 1 < shown.size()) line.append(widths[shown[k]] - DisplayWidth(text) + 2, ' ');
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    }
}

}  // namespace

TextTable::TextTable(std::vector<std::string> headers)
    : headers_(std::move(headers)), widths_(headers_.size()), used_(headers_.size(), false) {
    for (std::size_t column = 0; column < headers_.size(); ++column) widths_[column] = DisplayWidth(headers_[column]);
}

void TextTable::AddRow(const std::vector<std::string>& cells) {
    for (std::size_t column = 0; column < headers_.size(); ++column) {
        const std::string_view cell = column < cells.size() ? std::string_view(cells[column]) : std::string_view();
        std::size_t width = 0;
        rowText_ += CutCell(cell, width);
        rowText_ += CellEnd;
        widths_[column] = std::max(widths_[column], width);
        if (!cell.empty()) used_[column] = true;
    }
    ++rows_;
}

void TextTable::Write(std::ostream& out) const {
    std::vector<std::size_t> shown;
    for (std::size_t column = 0; column < headers_.size(); ++column)
        if (used_[column]) shown.push_back(column);
    std::vector<std::string_view> cells(headers_.begin(), headers_.end());
    WriteRow(out, cells, shown, widths_);
    const std::string_view text = rowText_;
    std::size_t at = 0;
    for (std::size_t row = 0; row < rows_; ++row) {
        for (auto& cell : cells) {
            const std::size_t end = text.find(CellEnd, at);
            cell = text.substr(at, end - at);
            at = end + 1;
        }
        WriteRow(out, cells, shown, widths_);
    }
}

std::size_t DisplayWidth(std::string_view utf8) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < utf8.size();) width += CodePointWidth(NextCodePoint(utf8, i));
    return width;
}

std::string CutToWidth(std::string_view line, std::size_t width) {
    if (DisplayWidth(line) <= width) return std::string(line);
    std::size_t used = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t next = i;
        const std::size_t cells = CodePointWidth(NextCodePoint(line, next));
        if (used + cells + 1 > width) break;
        used += cells;
        i = next;
    }
    // Marks that belong to the last character kept stay with it.
    while (i < line.size()) {
        std::size_t next = i;
        if (!IsCombining(NextCodePoint(line, next))) break;
        i = next;
    }
    return std::string(line.substr(0, i)) + std::string(Ellipsis);
}

}  // namespace browse::frontend
