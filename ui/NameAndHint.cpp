#include "ui/NameAndHint.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

namespace veltrac {

namespace {

bool ShowsCaption(const QWidget* widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return !button->text().isEmpty();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        return !group->title().isEmpty();
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return !label->text().isEmpty();
    }
    return false;
}

}  // namespace

QString TooltipOfHint(const QString& hint) {
    // "Titre|Titre de la note" gives "Titre"; an empty hint gives an empty tooltip.
    QString tip = hint.section(QLatin1Char('|'), 0, 0);
    tip.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return tip;
}

namespace {

// The blanks around a caption's line breaks (ASCII white space). Read by hand: a regular
// expression would load its engine at start for the toolbar's hints.
bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || (c >= QLatin1Char('\t') && c <= QLatin1Char('\r'));
}

bool IsLineBreak(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

}  // namespace

QString SpokenText(const QString& shown) {
    // A run of blanks holding a line break is read as one space; other runs stay as they are.
    QString spoken;
    spoken.reserve(shown.size());
    for (qsizetype i = 0; i < shown.size();) {
        if (!IsBlank(shown[i])) {
            spoken += shown[i++];
            continue;
        }
        qsizetype end = i;
        bool breaks = false;
        while (end < shown.size() && IsBlank(shown[end])) {
            breaks = breaks || IsLineBreak(shown[end]);
            ++end;
        }
        if (breaks) {
            spoken += QLatin1Char(' ');
        } else {
            spoken += QStringView(shown).sliced(i, end - i);
        }
        i = end;
    }
    return spoken.trimmed();
}

void SetHint(QWidget* widget, const QString& hint) {
    const QString tip = TooltipOfHint(hint);
    widget->setToolTip(tip);
    if (!ShowsCaption(widget)) {
        widget->setAccessibleName(SpokenText(tip));
    }
}

void Name(QWidget* widget, const QString& objectName) {
    widget->setObjectName(objectName);
}

void Speak(QWidget* widget, const QString& spokenName) {
    widget->setAccessibleName(spokenName);
}

}  // namespace veltrac
