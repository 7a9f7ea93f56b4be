#pragma once

#include <QColor>

class QWidget;

namespace veltrac {
class TEzDateEdit;
}

namespace veltrac::ui {

// Background and text colour of a control, drawn by the control itself.
void SetColors(QWidget* widget, const QColor& background, const QColor& text = QColor());
void SetBackground(QWidget* widget, const QColor& background);

// Every date field of the window reads day, month, year, needs day and month, and takes "/"
// for today.
void ConfigureDateEdit(TEzDateEdit* edit);

}  // namespace veltrac::ui
