#include "ui/text/TextAreaLines.h"

#include "ui/text/NoteDocumentLayout.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>
#include <memory>
#include <optional>

namespace veltrac {

namespace {

// Characters laid out at once. A line depends only on the text from its start to a little
// past its end, so a window that starts where a line starts gives that line and the next ones
// as the whole paragraph would, all but its last two lines: the last may be cut by the end
// of the window, and the one before may have taken in a part of a word the window cut.
constexpr qsizetype kWindow = 4096;
constexpr std::size_t kUnsureLines = 2;

// A word longer than this is broken a line at a time (see LayOutParagraph). Shorter words
// cost the layout little however it measures them.
constexpr qsizetype kShortWord = 64;

// Where the layout ends a word whatever follows: a blank it may break at (not a no-break
// space), or a line separator.
bool EndsWord(QChar c) {
    return c == QChar::LineSeparator || (c.isSpace() && c.decompositionTag() != QChar::NoBreak);
}

// The lines of a piece of a paragraph (no line separator in it), as spans of the paragraph
// the piece starts at `offset` of.
void AppendLines(QStringView piece, qsizetype offset, const TLineBreaker& breaker,
                 std::vector<TLineSpan>& lines) {
    qsizetype window = kWindow;
    qsizetype start = 0;
    while (start < piece.size()) {
        const QStringView part = piece.mid(start, window);
        const bool last = start + part.size() == piece.size();
        const std::vector<TLineSpan> spans = breaker(part);
        if (!last && spans.size() <= kUnsureLines) {
            window *= 2;  // lines longer than a window: take a larger one
            continue;
        }
        const std::size_t sure = last ? spans.size() : spans.size() - kUnsureLines;
        for (std::size_t i = 0; i < sure; ++i) {
            lines.push_back({offset + start + spans[i].start, spans[i].length});
        }
        const qsizetype next = sure == 0 ? 0 : spans[sure - 1].start + spans[sure - 1].length;
        if (last || next == 0) {
            break;
        }
        start += next;
    }
}

// Each character's advance in a font, looked up once. A piece whose advances add up, with a
// character's width to spare for kerning, to no more than the width is laid out in one line:
// the layout breaks a line only where its text is wider than the width. Tabs (whose advance
// depends on where they stand) and characters outside the Windows-1252 range the notes hold
// are left to the layout.
class TAdvances {
public:
    explicit TAdvances(const QFont& font) : metrics_(font), spare_(metrics_.averageCharWidth()) {}

    bool SurelyFits(QStringView piece, qreal width) {
        const qreal room = width - spare_;
        qreal sum = 0;
        for (const QChar c : piece) {
            const char16_t code = c.unicode();
            if (code >= kCodes || code == u'\t') {
                return false;
            }
            float& advance = advances_[code];
            if (advance < 0) {
                advance = static_cast<float>(metrics_.horizontalAdvance(c));
            }
            sum += advance;
            if (sum > room) {
                return false;
            }
        }
        return true;
    }

private:
    // Up to the trade mark sign, the highest character Windows-1252 holds.
    static constexpr char16_t kCodes = 0x2123;
    QFontMetricsF metrics_;
    qreal spare_;
    std::vector<float> advances_ = std::vector<float>(kCodes, -1.0F);
};

}  // namespace

qreal LayoutWidth(const QPlainTextEdit& area) {
    int width = area.width() - 2 * area.frameWidth();
    if (area.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) {
        width -= area.verticalScrollBar()->sizeHint().width();
    }
    return width - 2 * area.document()->documentMargin();
}

void LayOutParagraph(QTextLayout& layout, QStringView text, qreal width,
                     const std::function<void(QTextLine&)>& placed) {
    const QTextOption option = layout.textOption();
    QTextOption anywhere = option;
    anywhere.setWrapMode(QTextOption::WrapAnywhere);
    const bool wordsFirst = option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;
    // Made at the first long word only: it reads the whole text once.
    std::optional<QTextBoundaryFinder> breaks;
    // Where the word that starts the current line ends (found once for all its lines).
    qsizetype wordEnd = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        const qsizetype start = line.textStart();
        if (wordsFirst && start >= wordEnd) {
            wordEnd = start + 1;
            while (wordEnd < text.size() && !EndsWord(text[wordEnd]) &&
                   wordEnd - start <= kShortWord) {
                ++wordEnd;
            }
            if (wordEnd - start > kShortWord) {
                // A long run of letters: the word ends where the layout may first break it.
                if (!breaks) {
                    breaks.emplace(QTextBoundaryFinder::Line, text);
                }
                breaks->setPosition(start);
                qsizetype boundary = breaks->toNextBoundary();
                if (boundary < 0) {
                    boundary = text.size();
                }
                while (wordEnd < boundary && !EndsWord(text[wordEnd])) {
                    ++wordEnd;
                }
                wordEnd = std::min(wordEnd, boundary);
            }
        }
        if (wordsFirst && wordEnd - start > kShortWord) {
            // The layout breaks a word that does not fit in the line anywhere, as if the
            // whole paragraph were laid out that way, and it knows that the word does not fit
            // only once it has measured all of it. Here the line is broken anywhere first; it
            // is laid out by words only when the word turns out to end within it.
            layout.setTextOption(anywhere);
            line.setLineWidth(width);
            layout.setTextOption(option);
            if (wordEnd <= line.textStart() + line.textLength()) {
                line.setLineWidth(width);
            }
        } else {
            line.setLineWidth(width);
        }
        placed(line);
    }
    layout.endLayout();
}

bool HoldsLongWord(QStringView paragraph) {
    qsizetype run = 0;
    for (const QChar c : paragraph) {
        run = EndsWord(c) ? 0 : run + 1;
        if (run > kShortWord) {
            return true;
        }
    }
    return false;
}

bool SameLines(const TLineContext& a, const TLineContext& b) {
    return a.width == b.width && a.font == b.font && a.option.wrapMode() == b.option.wrapMode() &&
           a.option.flags() == b.option.flags() &&
           a.option.tabStopDistance() == b.option.tabStopDistance() &&
           a.option.textDirection() == b.option.textDirection();
}

TLineContext AreaLineContext(const QPlainTextEdit& area) {
    return {area.font(), area.document()->defaultTextOption(), LayoutWidth(area)};
}

TLineBreaker ContextLineBreaker(const TLineContext& context) {
    // The characters' advances, found once per breaker: a note holds few distinct ones.
    auto advances = std::make_shared<TAdvances>(context.font);
    return [context, advances](QStringView piece) {
        if (advances->SurelyFits(piece, context.width)) {
            return std::vector<TLineSpan>{{0, piece.size()}};
        }
        const QString text = piece.toString();
        QTextLayout layout(text, context.font);
        layout.setTextOption(context.option);
        std::vector<TLineSpan> spans;
        LayOutParagraph(layout, text, context.width, [&spans](QTextLine& line) {
            spans.push_back({line.textStart(), line.textLength()});
        });
        return spans;
    };
}

TLineBreaker AreaLineBreaker(const QPlainTextEdit& area) {
    return ContextLineBreaker(AreaLineContext(area));
}

std::vector<TLineSpan> ParagraphLines(QStringView paragraph, const TLineBreaker& breaker) {
    std::vector<TLineSpan> lines;
    // Shift+Enter puts a line separator inside a paragraph; it breaks the line all the same.
    qsizetype start = 0;
    for (;;) {
        qsizetype end = start;
        while (end < paragraph.size() && paragraph[end] != QChar::LineSeparator) {
            ++end;
        }
        if (end == start) {
            lines.push_back({start, 0});
        } else {
            AppendLines(paragraph.mid(start, end - start), start, breaker, lines);
        }
        if (end == paragraph.size()) {
            return lines;
        }
        start = end + 1;
    }
}

bool LastParagraphDropsItsEnd(QStringView paragraph) {
    return paragraph.isEmpty() || paragraph.back() == QChar::LineSeparator;
}

std::vector<std::string> BreakIntoLines(const QString& text, const TLineBreaker& breaker) {
    std::vector<std::string> lines;
    qsizetype start = 0;
    for (;;) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        const bool last = end < 0;
        if (last) {
            end = text.size();
        }
        const QStringView paragraph = QStringView(text).mid(start, end - start);
        std::vector<TLineSpan> spans = ParagraphLines(paragraph, breaker);
        if (last && LastParagraphDropsItsEnd(paragraph)) {
            spans.pop_back();
        }
        for (const TLineSpan& span : spans) {
            lines.push_back(paragraph.mid(span.start, span.length).toString().toStdString());
        }
        if (last) {
            return lines;
        }
        start = end + 1;
    }
}

std::vector<std::string> DisplayedLines(const QPlainTextEdit& area) {
    if (auto* layout = qobject_cast<TNoteDocumentLayout*>(area.document()->documentLayout())) {
        return layout->Lines();
    }
    return BreakIntoLines(AreaText(area), AreaLineBreaker(area));
}

QString AreaText(const QPlainTextEdit& area) {
    QString text;
    for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next()) {
        if (block != area.document()->begin()) {
            text += QLatin1Char('\n');
        }
        text += block.text();
    }
    return text;
}

QString TextOfLines(const std::vector<std::string>& lines) {
    QString text;
    for (const std::string& line : lines) {
        text += QString::fromStdString(line);
        text += QLatin1Char('\n');
    }
    return text;
}

}  // namespace veltrac
