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

// Calls `each(line, end)` for every line of a file's text: a line ends at CR LF, at a lone CR
// or at a lone LF; a last line without an end counts (its end is empty), an end at the very
// end adds no empty line. The views point into `text`.
template <class TEach>
void ForEachTextLine(std::string_view text, TEach&& each) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t i = start;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n') {
            ++i;
        }
        std::size_t endLength = 0;
        if (i < text.size()) {
            endLength = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        }
        each(text.substr(start, i - start), text.substr(i, endLength));
        start = i + endLength;
    }
}

// The lines of a file's text, as ForEachTextLine finds them.
std::vector<TTextLine> SplitTextLines(std::string_view text);

}  // namespace veltrac
