#pragma once

#include <QFont>
#include <QString>
#include <QStringView>
#include <QTextOption>
#include <functional>
#include <string>
#include <vector>

class QPlainTextEdit;
class QTextLayout;
class QTextLine;

namespace veltrac {

// A note's lines are the lines its text area displays: every paragraph broken where the
// area wraps it. They are computed from the area's own font, text options and width, so the
// answer does not depend on the area having been shown. A note area whose document carries
// the note layout (NoteDocumentLayout.h) keeps each paragraph's lines until it changes.
std::vector<std::string> DisplayedLines(const QPlainTextEdit& area);

// The text an area holds, paragraphs joined by line breaks. Unlike QPlainTextEdit's plain
// text it keeps non-breaking spaces, which the notes file holds as they were typed.
QString AreaText(const QPlainTextEdit& area);

// The width the area's text is laid out in (its width less frame, scroll bar and margins).
qreal LayoutWidth(const QPlainTextEdit& area);

// The text an area holds for a list of lines: one line break after each line, so that a note
// made of one empty line stays one line.
QString TextOfLines(const std::vector<std::string>& lines);

// One line of a piece of a paragraph: where it starts in the piece and how many characters
// it holds.
struct TLineSpan {
    qsizetype start;
    qsizetype length;
};
// Breaks a piece of a paragraph (no line break in it) into the lines it would display.
using TLineBreaker = std::function<std::vector<TLineSpan>(QStringView piece)>;

// Lays `layout` out in lines of `width`, as the layout's own wrap mode breaks them (at word
// boundaries, or anywhere in a word too long for a line), and calls `placed` with each line
// once it is set. The lines are those the layout would make alone, but in time that grows
// with the text: left to itself, the layout measures the whole word that starts a line
// before breaking it anywhere, so a paragraph of one long word (a pasted key) costs the
// square of its length. `text` is the layout's text (a text block's layout does not hold it).
void LayOutParagraph(QTextLayout& layout, QStringView text, qreal width,
                     const std::function<void(QTextLine&)>& placed);

// Whether a paragraph holds a word long enough for LayOutParagraph to break it a line at a
// time; Qt's own layout is quick with any other paragraph.
bool HoldsLongWord(QStringView paragraph);

// What a paragraph's displayed lines depend on: the font, the text options and the width the
// text is laid out in.
struct TLineContext {
    QFont font;
    QTextOption option;
    qreal width = 0;
};
// Whether two contexts break every text into the same lines.
bool SameLines(const TLineContext& a, const TLineContext& b);

// The context of an area as it is now.
TLineContext AreaLineContext(const QPlainTextEdit& area);

// The line breaking of a context. A piece that fits in a line whatever the kerning (the sum of
// its characters' advances, with a character's width to spare, is within the width) is one
// line without being laid out: most paragraphs of a note are.
TLineBreaker ContextLineBreaker(const TLineContext& context);

// The area's own line breaking: its font, text options and width.
TLineBreaker AreaLineBreaker(const QPlainTextEdit& area);

// The lines of one paragraph (no paragraph break in it; a line separator breaks a line),
// as spans of the paragraph, read as if a paragraph break followed it: an empty paragraph,
// or one that ends with a line separator, ends with an empty line. A long paragraph is handed
// to the breaker a window of some thousand characters at a time, each window starting where a
// line starts, so that the work grows with the length of the text and not with its square.
std::vector<TLineSpan> ParagraphLines(QStringView paragraph, const TLineBreaker& breaker);

// Whether the last paragraph of a text drops the empty line that ParagraphLines ends it with:
// a line break at the very end of a text adds no empty last line, and no text gives no line.
bool LastParagraphDropsItsEnd(QStringView paragraph);

// The lines of a text: its paragraphs, each broken by `breaker`.
std::vector<std::string> BreakIntoLines(const QString& text, const TLineBreaker& breaker);

}  // namespace veltrac
