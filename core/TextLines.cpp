/*
 * Copies every line and its line end into owned strings, so the result outlives the text it views.
 */
#include "core/TextLines.h"

namespace veltrac {

std::vector<TTextLine> SplitTextLines(std::string_view text) {
    std::vector<TTextLine> lines;
    ForEachTextLine(text, [&lines](std::string_view line, std::string_view end) {
        lines.push_back({std::string(line), std::string(end)});
    });
    return lines;
}

}  // namespace veltrac
