#include "ui/MainWindowStyle.h"

#include "dateedit/EzDateEdit.h"

#include <QPalette>
#include <QWidget>

namespace veltrac::ui {

void SetColors(QWidget* widget, const QColor& background, const QColor& text) {
    QPalette palette = widget->palette();
    if (background.isValid()) {
        palette.setColor(QPalette::Window, background);
        palette.setColor(QPalette::Base, background);
        palette.setColor(QPalette::Button, background);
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

void ConfigureDateEdit(TEzDateEdit* edit) {
    edit->SetDateOrder(fdo_DMY);
    edit->SetRequiredFields({fdr_Month, fdr_Day});
    edit->SetTodayString(QStringLiteral("/"));
}

}  // namespace veltrac::ui
