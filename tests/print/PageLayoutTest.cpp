/*
 * Lays out lists of text lines with made-up font metrics and compares the pages with exact pixel
 * positions. Each case goes through CheckLayouts, which builds a TFakeMetrics from the case's
 * values and hands it to the layout together with the lines. The round widths and heights let
 * every expected position be worked out by hand. The tests cover line advance, page breaks,
 * cutting of long lines, tabs and form feeds.
 */
#include "print/model/PageLayout.h"

#include <gtest/gtest.h>

#include <ostream>

namespace veltrac {

// GoogleTest finds this by the namespace of the argument's type, so it stays outside the unnamed
// namespace below. A failed comparison then shows position and text.
void PrintTo(const TTextRun& run, std::ostream* os) {
    *os << "(" << run.X << "," << run.Y << ",\"" << run.Text << "\")";
}

namespace {

using Lines = std::vector<std::string>;
using Pages = std::vector<TPrintedPage>;

// Every code point is 10 pixels wide except "i", 3 pixels, so that positions off the grid can
// be reached. Text and character height are kept apart to tell which one an advance uses.
struct TMetricsValues {
    int textHeight = 10;
    int charHeight = 10;
    int averageCharWidth = 5;  // tab stops every 40 pixels
    int printableWidth = 100;
    int pageHeight = 100;
};

class TFakeMetrics final : public IFontMetrics {
public:
    explicit TFakeMetrics(TMetricsValues v) : v_(v) {}

    int TextWidth(std::string_view utf8) const override {
        int width = 0;
        for (const char c : utf8) {
            // UTF-8 continuation bytes have the top bits 10 and add no width, so "é" (C3 A9)
            // counts 10 once. A combining accent is a code point of its own and adds another 10.
            const bool startsCodePoint = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
            if (startsCodePoint) {
                width += c == 'i' ? 3 : 10;
            }
        }
        return width;
    }
    int TextHeight() const override { return v_.textHeight; }
    int CharHeight() const override { return v_.charHeight; }
    int AverageCharWidth() const override { return v_.averageCharWidth; }
    int PrintableWidth() const override { return v_.printableWidth; }
    int PageHeight() const override { return v_.pageHeight; }

private:
    TMetricsValues v_;
};

// An empty metrics initializer keeps the defaults; a case names only the values it changes.
struct TLayoutCase {
    const char* name;
    TMetricsValues metrics;
    Lines lines;
    Pages expected;
};

void CheckLayouts(const std::vector<TLayoutCase>& cases) {
    for (const TLayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TFakeMetrics metrics(c.metrics);
        EXPECT_EQ(LayoutPrintedPages(c.lines, metrics), c.expected);
    }
}

Lines Repeat(const std::string& line, int count) {
    return Lines(count, line);
}

// Default metrics: a line with text advances 12 pixels and the page breaks once the position
// passes 100 - 2 * 12 = 76; an empty line advances 10 and breaks past 100.
TEST(PageLayout, LineAdvance) {
    // Expected braces nest as pages, then runs, then x, y and text. An empty line leaves no run
    // and shows only in the next line's y: with a character height of 7, "a" lands at 7 and "b" at
    // 7 + 10 + 2 = 19.
    CheckLayouts({
        {"text line advances by text height plus 2",
         {},
         {"a", "b"},
         {{{{0, 0, "a"}, {0, 12, "b"}}}}},
        {"empty line advances by the character height, 2 less", {}, {"", "b"}, {{{{0, 10, "b"}}}}},
        {"empty lines add up", {}, {"", "", "c"}, {{{{0, 20, "c"}}}}},
        {"character height and text height are separate metrics",
         {.textHeight = 10, .charHeight = 7},
         {"", "a", "b"},
         {{{{0, 7, "a"}, {0, 19, "b"}}}}},
        {"nothing to print still gives one page", {}, {}, {{}}},
    });
}

TEST(PageLayout, PageBreak) {
    Lines eight;
    for (int i = 1; i <= 8; ++i) {
        eight.push_back(std::to_string(i));
    }
    const Lines seven(eight.begin(), eight.end() - 1);
    const Lines six(eight.begin(), eight.end() - 2);
    Lines tenEmptyThenText = Repeat("", 10);
    tenEmptyThenText.push_back("x");
    Lines elevenEmptyThenText = Repeat("", 11);
    elevenEmptyThenText.push_back("x");
    Lines sixTextEmptyText = six;
    sixTextEmptyText.insert(sixTextEmptyText.end(), {"", "x"});

    const std::vector<TTextRun> firstSix = {{0, 0, "1"},  {0, 12, "2"}, {0, 24, "3"},
                                            {0, 36, "4"}, {0, 48, "5"}, {0, 60, "6"}};
    std::vector<TTextRun> firstSeven = firstSix;
    firstSeven.push_back({0, 72, "7"});
    std::vector<TTextRun> sixThenX = firstSix;
    sixThenX.push_back({0, 82, "x"});

    // The break is tested after a line has advanced. Six text lines end at 72 and stay; the
    // seventh ends at 84, past 76, and opens a page even with nothing left to print. Ten empty
    // lines end at exactly 100 and do not break, while eleven reach 110 and do. In the last case
    // the empty line moves 72 to 82, allowed under the limit of 100, then "x" ends at 94 and
    // breaks under the limit of 76.
    CheckLayouts({
        {"position 72 is not past 76: one page", {}, six, {{firstSix}}},
        {"rule fired after the last line: empty last page", {}, seven, {{firstSeven}, {}}},
        {"next line goes to the top of the new page", {}, eight, {{firstSeven}, {{{0, 0, "8"}}}}},
        {"after an empty line the limit is the page height itself",
         {},
         tenEmptyThenText,
         {{{{0, 100, "x"}}}, {}}},
        {"empty line passing the page height breaks",
         {},
         elevenEmptyThenText,
         {{}, {{{0, 0, "x"}}}}},
        {"limit follows the line just ended", {}, sixTextEmptyText, {{sixThenX}, {}}},
    });
}

TEST(PageLayout, LongLinesCutBetweenCharacters) {
    // In the accent case "abcdefghi" takes 83 pixels and "e" would end at 93, but its accent
    // brings the total to 103, so both move down. With a page height of 40 the text limit is 40 -
    // 24 = 16: the first piece ends at 12 and stays, the second ends at 24 and sends the third to
    // a new page.
    CheckLayouts({
        {"exactly the printable width fits", {}, {"0123456789"}, {{{{0, 0, "0123456789"}}}}},
        {"the rest continues at the left edge",
         {},
         {"0123456789AB", "z"},
         {{{{0, 0, "0123456789"}, {0, 12, "AB"}, {0, 24, "z"}}}}},
        {"cut falls inside a word, not at the blank",
         {},
         {"aaaa bbbbbbb"},
         {{{{0, 0, "aaaa bbbbb"}, {0, 12, "bb"}}}}},
        {"two-byte characters are never split",
         {},
         {"éééééééééééé"},
         {{{{0, 0, "éééééééééé"}, {0, 12, "éé"}}}}},
        {"four-byte characters are never split",
         {},
         {"😀😀😀😀😀😀😀😀😀😀😀"},
         {{{{0, 0, "😀😀😀😀😀😀😀😀😀😀"}, {0, 12, "😀"}}}}},
        {"a combining accent stays with its letter",
         {},
         {"abcdefghie\xCC\x81"},
         {{{{0, 0, "abcdefghi"}, {0, 12, "e\xCC\x81"}}}}},
        {"continued lines follow the break rule",
         {.pageHeight = 40},
         {std::string(25, 'w')},
         {{{{0, 0, std::string(10, 'w')}, {0, 12, std::string(10, 'w')}}},
          {{{0, 0, std::string(5, 'w')}}}}},
        {"a character wider than the page gets a line of its own",
         {.printableWidth = 5},
         {"ab"},
         {{{{0, 0, "a"}, {0, 12, "b"}}}}},
    });
}

TEST(PageLayout, Tabs) {
    // A tab goes to the next multiple of 40 that lies at least 2 pixels ahead. "aaiiiiii" ends at
    // 20 + 18 = 38 and takes 40; "aaaiii" ends at 39 and must take 80. A stop equal to the
    // printable width is accepted, a larger one wraps. At width 85 two tabs reach 80, where a
    // 10-pixel "b" no longer fits, so the text wraps.
    CheckLayouts({
        {"from the left edge to the first stop", {}, {"\tx"}, {{{{40, 0, "x"}}}}},
        {"38 pixels: the stop at 40 lies 2 beyond",
         {},
         {"aaiiiiii\tx"},
         {{{{0, 0, "aaiiiiii"}, {40, 0, "x"}}}}},
        {"39 pixels: the stop at 40 is only 1 beyond, so 80",
         {},
         {"aaaiii\tx"},
         {{{{0, 0, "aaaiii"}, {80, 0, "x"}}}}},
        {"a stop past the right edge begins a new line",
         {},
         {"aaaaaaaaa\tb"},
         {{{{0, 0, "aaaaaaaaa"}, {0, 12, "b"}}}}},
        {"a stop right at the edge is still on the line; the next tab passes it",
         {.printableWidth = 80},
         {"a\t\t\tb"},
         {{{{0, 0, "a"}, {0, 12, "b"}}}}},
        {"no room for a character after a tab: the text starts the next line",
         {.printableWidth = 85},
         {"a\t\tbb"},
         {{{{0, 0, "a"}, {0, 12, "bb"}}}}},
        {"tabs alone print no text: the line advances as an empty one",
         {},
         {"\t\t\tb"},
         {{{{0, 10, "b"}}}}},
        {"text after a tab is cut at the right edge",
         {},
         {"a\tbbbbbbbb"},
         {{{{0, 0, "a"}, {40, 0, "bbbbbb"}, {0, 12, "bb"}}}}},
    });
}

TEST(PageLayout, FormFeed) {
    // The text after a form feed is laid out as a line of its own from y 0. When nothing follows,
    // it still advances by 10 as an empty line, which puts "b" at 10.
    CheckLayouts({
        {"inside a line: the rest goes to the top of a new page",
         {},
         {"a\fb", "c"},
         {{{{0, 0, "a"}}}, {{{0, 0, "b"}, {0, 12, "c"}}}}},
        {"alone on its line: new page, then the empty line's advance",
         {},
         {"a", "\f", "b"},
         {{{{0, 0, "a"}}}, {{{0, 10, "b"}}}}},
        {"at the start of the text: a blank first page", {}, {"\fa"}, {{}, {{{0, 0, "a"}}}}},
    });
}

}  // namespace
}  // namespace veltrac
