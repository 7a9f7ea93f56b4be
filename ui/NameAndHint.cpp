/*
 * Turns bar-separated hints into tooltips and names controls for lookup and screen readers.
 */
#include "ui/NameAndHint.h"

namespace veltrac::ui {

QString TooltipOfHint(const QString& hint) {
    // "Titre|Titre de la note" gives "Titre"; an empty hint gives an empty tooltip.
    QString tip = hint.section(QLatin1Char('|'), 0, 0);
    tip.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return tip;
}

void SetHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(TooltipOfHint(hint));
}

void Name(QWidget* widget, const QString& objectName, bool showsOwnText) {
    widget->setObjectName(objectName);
    if (!showsOwnText) {
        widget->setAccessibleName(objectName);
    }
}

}  // namespace veltrac::ui
