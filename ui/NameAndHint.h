#pragma once

#include <QString>
#include <QWidget>

namespace veltrac::ui {

// A hint is a short text and a long text joined by "|": the tooltip is the part before the
// bar (a hint without a bar is shown whole), and a carriage return in it breaks the line.
QString TooltipOfHint(const QString& hint);

// Sets the tooltip from a hint. A control that shows no text of its own is named after its
// object name for screen readers; its tooltip is then its description.
void SetHint(QWidget* widget, const QString& hint);

// Names a control (object name, and accessible name for a control without text of its own).
void Name(QWidget* widget, const QString& objectName, bool showsOwnText = false);

}  // namespace veltrac::ui
