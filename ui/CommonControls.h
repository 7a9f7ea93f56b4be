#pragma once

#include <QRect>
#include <QString>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace veltrac {
class TEzDateEdit;
}

namespace veltrac {

// Controls made alike on several pages of the main window.

// A named label; an empty size lets it take the size of its text.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& place);

// A read-only text area that wraps at its width: the line buffers and the all-notes view.
QPlainTextEdit* MakeBufferArea(QWidget* parent, const QString& name, const QRect& place);

// A page reached from the toolbar only, in the pages' colour.
void SetUpHiddenPage(QWidget* page, const QString& name);

// Every date field of the window reads day, month and year in the order of the run's short
// date form, needs day and month, takes "/" for today, and refuses the characters the
// settings file cannot hold.
void ConfigureDateEdit(TEzDateEdit* edit);

// Writes a field's text without running its change handler; says whether it changed.
bool SetTextQuietly(QLineEdit* edit, const QString& text);

// Replaces an area's text with the lines, one a paragraph.
void SetLines(QPlainTextEdit* area, const std::vector<std::string>& lines);

}  // namespace veltrac
