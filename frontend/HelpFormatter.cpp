#include "frontend/HelpFormatter.h"

#include <sstream>
#include <vector>

namespace browse::frontend {
namespace {

constexpr std::size_t OptionColumn = 24;

// A word as pieces of at most `width` characters, cut after a slash where one falls in the piece.
std::vector<std::string> Pieces(std::string word, std::size_t width) {
    std::vector<std::string> pieces;
    while (word.size() > width) {
        std::size_t cut = word.rfind('/', width - 1);
        cut = cut == std::string::npos || cut == 0 ? width : cut + 1;
        pieces.push_back(word.substr(0, cut));
        word.erase(0, cut);
    }
    pieces.push_back(word);
    return pieces;
}

}  // namespace

std::string WrapText(const std::string& text, std::size_t width) {
    std::istringstream words(text);
    std::string word;
    std::string out;
    std::size_t lineLength = 0;
    while (words >> word) {
        for (const std::string& piece : Pieces(word, width)) {
            const bool fits = lineLength == 0 || lineLength + 1 + piece.size() <= width;
            if (!fits) {
                out += '\n';
                lineLength = 0;
            }
            if (lineLength != 0) {
                out += ' ';
                ++lineLength;
            }
            out += piece;
            lineLength += piece.size();
        }
    }
    return out;
}

HelpFormatter::HelpFormatter() {
    column_width(OptionColumn);
}

std::string HelpFormatter::make_option_desc(const CLI::Option* option) const {
    return WrapText(CLI::Formatter::make_option_desc(option), HelpColumns - OptionColumn);
}

}  // namespace browse::frontend
