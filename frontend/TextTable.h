// Columns aligned for a terminal, measured in display cells rather than bytes, so names in any script
// line up. Rows are kept as compact text until the table is written, since the widths of the columns
// are known only then: a hosting server's listing runs to hundreds of thousands of rows.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace browse::frontend {

// The widest a cell is shown: one long value does not widen every row. A longer line of a cell is cut
// there, its end shown as an ellipsis.
inline constexpr std::size_t MaxCellWidth = 64;

class TextTable {
public:
    explicit TextTable(std::vector<std::string> headers);

    // UTF-8 cells, one per header, without control characters; "\n" starts a line within a cell.
    void AddRow(const std::vector<std::string>& cells);
    bool Empty() const { return rows_ == 0; }

    // Writes the header line and the rows, two blanks between columns and none at the ends of lines. A
    // row takes as many lines as its tallest cell. A column whose cells are all empty is left out: it
    // would only show its header.
    void Write(std::ostream& out) const;

private:
    std::vector<std::string> headers_;
    std::vector<std::size_t> widths_;
    std::vector<bool> used_;
    std::string rowText_;  // the rows' cells one after the other, each ended by a unit separator (U+001F)
    std::size_t rows_ = 0;
};

// Terminal cells taken by UTF-8 text: East Asian wide characters take two, combining marks none.
std::size_t DisplayWidth(std::string_view utf8);

// `line` cut to at most `width` cells, its last one an ellipsis when anything was cut.
std::string CutToWidth(std::string_view line, std::size_t width);

}  // namespace browse::frontend
