#pragma once

#include <QString>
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

}  // namespace veltrac::ui
