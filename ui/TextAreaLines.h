#pragma once

#include <QString>
#include <QStringView>
#include <functional>
#include <string>
#include <vector>

class QPlainTextEdit;

namespace veltrac::ui {

// A note's lines are the lines its text area displays: every paragraph broken where the
// area wraps it. They are computed from the area's own font, text options and width, so the
// answer does not depend on the area having been shown.
std::vector<std::string> DisplayedLines(const QPlainTextEdit& area);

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

// The area's own line breaking: its font, text options and width.
TLineBreaker AreaLineBreaker(const QPlainTextEdit& area);

// The lines of a text: its paragraphs, each broken by `breaker`. A long paragraph is handed
// to the breaker a window of some thousand characters at a time, each window starting where a
// line starts, so that the work grows with the length of the text and not with its square.
std::vector<std::string> BreakIntoLines(const QString& text, const TLineBreaker& breaker);

}  // namespace veltrac::ui
