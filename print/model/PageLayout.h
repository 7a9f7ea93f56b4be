#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veltrac {

// What the page layout needs to know of the print font on the printing device. Every value is
// in device pixels.
class IFontMetrics {
public:
    virtual ~IFontMetrics() = default;
    virtual int TextWidth(std::string_view utf8) const = 0;
    // Height of a line's text; a line with text advances by this plus 2.
    virtual int TextHeight() const = 0;
    // The font's character height; an empty line advances by this.
    virtual int CharHeight() const = 0;
    virtual int AverageCharWidth() const = 0;
    virtual int PrintableWidth() const = 0;
    virtual int PageHeight() const = 0;
};

// A piece of text drawn with its top-left corner at (X, Y) of the printable area.
struct TTextRun {
    int X = 0;
    int Y = 0;
    std::string Text;

    bool operator==(const TTextRun&) const = default;
};

struct TPrintedPage {
    std::vector<TTextRun> Runs;

    bool operator==(const TPrintedPage&) const = default;
};

// Lays the lines out as the printer's plain text output places them: from the top-left
// corner, each line at the left edge, a line with text advancing by its text height plus 2
// and an empty line by the character height, a new page when the position passes the break
// limit, lines wider than the page cut between characters, tabs at multiples of eight average
// character widths, and a form feed starting a new page. The result always has at least one
// page; its last page is empty when the break rule fired after the last line.
std::vector<TPrintedPage> LayoutPrintedPages(const std::vector<std::string>& lines,
                                             const IFontMetrics& metrics);

}  // namespace veltrac
