// The frontend's --help in 80 columns: CLI11 writes each option's description on one line, however long.
#pragma once

#include <CLI/CLI.hpp>

#include <cstddef>
#include <string>

namespace browse::frontend {

inline constexpr std::size_t HelpColumns = 80;

// `text` broken into lines of at most `width` columns at its spaces; a word longer than a line (a long
// path) is broken after its slashes, or else where the line ends.
std::string WrapText(const std::string& text, std::size_t width);

class HelpFormatter : public CLI::Formatter {
public:
    HelpFormatter();
    std::string make_option_desc(const CLI::Option* option) const override;
};

}  // namespace browse::frontend
