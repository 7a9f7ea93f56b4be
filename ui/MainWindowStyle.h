#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace veltrac {

// Background and text colour of a control, drawn by the control itself.
void SetColors(QWidget* widget, const QColor& background, const QColor& text = QColor());
void SetBackground(QWidget* widget, const QColor& background);

// The window's font family (the notes' first font too) at a pixel height.
QFont WindowFont(int pixels, bool bold = false);

}  // namespace veltrac
