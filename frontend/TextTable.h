// Columns aligned for a terminal, measured in display cells rather than bytes, so names in any script
// line up.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace browse::frontend {

struct TextTable {
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;  // UTF-8 cells, one per header; "\n" starts a line within a cell
};

// Writes the header line and the rows, two blanks between columns and none at the ends of lines. A row
// takes as many lines as its tallest cell. A column whose cells are all empty is left out: it would
// only show its header.
void WriteTextTable(std::ostream& out, const TextTable& table);

// Terminal cells taken by UTF-8 text: East Asian wide characters take two, combining marks none.
std::size_t DisplayWidth(std::string_view utf8);

}  // namespace browse::frontend
