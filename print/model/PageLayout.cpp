/*
 * Places text on pages by moving a position across and down and recording each drawn piece as a
 * run; it draws nothing on a device. One writer takes the lines in order, so the position carries
 * over and a page fills gradually. Ends of lines and cuts for width both go through EndLine, which
 * advances differently depending on whether text was drawn and opens a page when needed.
 */
#include "print/model/PageLayout.h"

#include "print/model/Utf8Chars.h"

#include <algorithm>

namespace veltrac {
namespace {

constexpr char kTab = '\t';
constexpr char kFormFeed = '\f';
constexpr int kTabColumns = 8;
constexpr int kTextLineExtra = 2;

class TPageWriter {
public:
    explicit TPageWriter(const IFontMetrics& metrics)
        : metrics_(metrics),
          tabStep_(std::max(1, kTabColumns * metrics.AverageCharWidth())),
          pages_(1) {}

    void WriteLine(std::string_view line) {
        std::size_t start = 0;
        // Tab and form feed are single bytes that never occur inside a multi-byte character.
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == kTab || line[i] == kFormFeed) {
                WriteText(line.substr(start, i - start));
                if (line[i] == kTab) {
                    Tab();
                } else {
                    // The rest of the line carries on at the top of the new page: "a\fb" puts b at
                    // (0, 0) there.
                    NewPage();
                }
                start = i + 1;
            }
        }
        WriteText(line.substr(start));
        EndLine();
    }

    std::vector<TPrintedPage> TakePages() { return std::move(pages_); }

private:
    void WriteText(std::string_view text) {
        while (!text.empty()) {
            const std::vector<std::size_t> ends = CharacterEnds(text);
            const std::size_t fitting = FittingCharacters(text, ends);
            if (fitting == ends.size()) {
                Draw(text);
                return;
            }
            // When nothing fits after text or a tab, cut stays 0: nothing is drawn, the line ends,
            // and the same text is tried again with the full width.
            std::size_t cut = fitting == 0 ? 0 : ends[fitting - 1];
            // A character wider than a whole line goes alone on its line, or nothing would
            // ever be printed.
            if (cut == 0 && x_ == 0) {
                cut = ends.front();
            }
            Draw(text.substr(0, cut));
            EndLine();
            text.remove_prefix(cut);
        }
    }

    // The number of leading characters that fit between the position and the right edge.
    // Widths grow with the prefix, so a binary search finds the last one that fits.
    std::size_t FittingCharacters(std::string_view text, const std::vector<std::size_t>& ends) {
        const int room = metrics_.PrintableWidth() - x_;
        std::size_t low = 0;  // known to fit
        std::size_t high = ends.size();
        if (metrics_.TextWidth(text) <= room) {
            return high;
        }
        // The whole text did not fit, so high never fits. With five characters of 10 pixels and
        // room for 35, mid goes 2, 3, 4 and low ends at 3.
        while (high - low > 1) {
            const std::size_t mid = low + (high - low) / 2;
            if (metrics_.TextWidth(text.substr(0, ends[mid - 1])) <= room) {
                low = mid;
            } else {
                high = mid;
            }
        }
        return low;
    }

    void Draw(std::string_view text) {
        if (text.empty()) {
            return;
        }
        pages_.back().Runs.push_back({x_, y_, std::string(text)});
        x_ += metrics_.TextWidth(text);
        lineHasText_ = true;
    }

    void Tab() {
        // The + 1 makes a position one pixel short of a stop skip it: with a step of 80, 78 goes
        // to 80 but 79 goes to 160. A tab draws nothing, so a line of tabs alone still advances as
        // an empty one.
        const int next = ((x_ + 1) / tabStep_ + 1) * tabStep_;
        if (next > metrics_.PrintableWidth()) {
            EndLine();
        } else {
            x_ = next;
        }
    }

    void EndLine() {
        int limit = 0;
        if (lineHasText_) {
            const int height = metrics_.TextHeight() + kTextLineExtra;
            y_ += height;
            // With a text height of 20 and a page of 1000, lines advance by 22 and the limit is
            // 956: the 43rd line ends at 946 and stays, the 44th ends at 968 and opens a new page.
            limit = metrics_.PageHeight() - 2 * height;
        } else {
            y_ += metrics_.CharHeight();
            limit = metrics_.PageHeight();
        }
        x_ = 0;
        lineHasText_ = false;
        if (y_ > limit) {
            NewPage();
        }
    }

    void NewPage() {
        pages_.emplace_back();
        x_ = 0;
        y_ = 0;
        lineHasText_ = false;
    }

    const IFontMetrics& metrics_;
    const int tabStep_;
    std::vector<TPrintedPage> pages_;
    int x_ = 0;
    int y_ = 0;
    bool lineHasText_ = false;
};

}  // namespace

std::vector<TPrintedPage> LayoutPrintedPages(const std::vector<std::string>& lines,
                                             const IFontMetrics& metrics) {
    TPageWriter writer(metrics);
    for (const std::string& line : lines) {
        writer.WriteLine(line);
    }
    return writer.TakePages();
}

}  // namespace veltrac
