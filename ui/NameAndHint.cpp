#include "ui/NameAndHint.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>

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
    QString tip = hint.section(QLatin1Char('|'), 0, 0);
    tip.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return tip;
}

QString SpokenText(const QString& shown) {
    static const QRegularExpression breaks(QStringLiteral("\\s*[\\r\\n]\\s*"));
    QString spoken = shown;
    spoken.replace(breaks, QStringLiteral(" "));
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
