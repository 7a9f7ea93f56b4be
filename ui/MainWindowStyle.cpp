#include "ui/MainWindowStyle.h"

#include "dateedit/EzDateEdit.h"
#include "platform/Appearance.h"
#include "ui/Cp1252Validator.h"
#include "ui/NameAndHint.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QWidget>

namespace veltrac::ui {

void SetColors(QWidget* widget, const QColor& background, const QColor& text) {
    QPalette palette = widget->palette();
    if (background.isValid()) {
        // Only the role the control paints its own background with: a container's colour
        // must not spill into the edits and buttons it holds.
        palette.setColor(QPalette::Window, background);
        if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractScrollArea*>(widget)) {
            palette.setColor(QPalette::Base, background);
        }
        if (qobject_cast<QAbstractButton*>(widget)) {
            palette.setColor(QPalette::Button, background);
        }
        widget->setAutoFillBackground(true);
    }
    if (text.isValid()) {
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::ButtonText, text);
    }
    widget->setPalette(palette);
}

void SetBackground(QWidget* widget, const QColor& background) {
    SetColors(widget, background);
}

QFont WindowFont(int pixels, bool bold) {
    return platform::PixelFont(QStringLiteral("MS Sans Serif"), pixels, bold);
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, parent);
    Name(label, name, true);
    if (place.width() > 0) {
        label->setGeometry(place);
    } else {
        label->move(place.topLeft());
    }
    return label;
}

QPlainTextEdit* MakeBufferArea(QWidget* parent, const QString& name, const QRect& place) {
    auto* area = new QPlainTextEdit(parent);
    Name(area, name);
    area->setGeometry(place);
    area->setReadOnly(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    area->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return area;
}

void SetUpHiddenPage(QWidget* page, const QString& name) {
    Name(page, name, true);
    SetBackground(page, platform::ToQColor(clBtnFace));
}

void ConfigureDateEdit(TEzDateEdit* edit) {
    edit->SetDateOrder(fdo_DMY);
    edit->SetRequiredFields({fdr_Month, fdr_Day});
    edit->SetTodayString(QStringLiteral("/"));
    // Its text goes into the settings file, which holds Windows-1252 only.
    edit->setValidator(new TCp1252Validator(edit));
}

}  // namespace veltrac::ui
