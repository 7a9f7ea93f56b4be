#pragma once

#include "ui/text/TextAreaLines.h"

#include <QFont>
#include <QSize>
#include <string>

class QPlainTextEdit;

namespace veltrac {
class TNoteBook;
}

namespace veltrac {

// The text area of a note page, and what its displayed lines depend on, known without one.

inline constexpr QSize kNoteAreaSize{326, 158};

// Size, scroll bars and wrapping of a note area.
void SetUpNoteArea(QPlainTextEdit& area);

// The font the book's options give the note areas: only name and size, always bold whatever
// the chosen style.
QFont NoteAreaFont(const TNoteBook& book);

// The context a note area with this font lays its text out in, worked out from the style
// without an area: the lines of a note whose page is not made yet are those its area would
// display.
TLineContext NoteAreaContext(const QFont& font);

}  // namespace veltrac
