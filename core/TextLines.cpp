#include "core/TextLines.h"

namespace veltrac {

std::vector<TTextLine> SplitTextLines(std::string_view text) {
    std::vector<TTextLine> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t i = start;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n') {
            ++i;
        }
        TTextLine line{std::string(text.substr(start, i - start)), {}};
        if (i < text.size()) {
            const bool crlf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
            line.end = std::string(text.substr(i, crlf ? 2 : 1));
        }
        start = i + line.end.size();
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace veltrac
