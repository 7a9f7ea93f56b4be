#pragma once

#include <QString>
#include <QWidget>

namespace veltrac {

// A hint is a short text and a long text joined by "|": the tooltip is the part before the
// bar (a hint without a bar is shown whole), and a carriage return in it breaks the line.
QString TooltipOfHint(const QString& hint);

// What a screen reader says of a text shown on several lines: one line, single spaces.
QString SpokenText(const QString& shown);

// Sets the tooltip from a hint. A control that shows no caption of its own is named after its
// tooltip for screen readers, as a person hovering it is told.
void SetHint(QWidget* widget, const QString& hint);

// The control's object name (for the program's own code only: a screen reader hears its
// caption, its tooltip or the name given with Speak).
void Name(QWidget* widget, const QString& objectName);

// The name a screen reader says for a control that shows no caption nor tooltip.
void Speak(QWidget* widget, const QString& spokenName);

}  // namespace veltrac
