#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veltrac {

// One line of a text file with the line end that closed it.
struct TTextLine {
    std::string text;
    std::string end;  // "\r\n", "\r", "\n", or empty for a last line without one
};

// Splits a file's text into lines: a line ends at CR LF, at a lone CR or at a lone LF; a last
// line without an end counts, an end at the very end adds no empty line.
std::vector<TTextLine> SplitTextLines(std::string_view text);

}  // namespace veltrac
