#include "dateedit/DateButton.h"

#include "dateedit/EzDateEdit.h"
#include "dateedit/EzDatePopup.h"

#include <QPointer>

namespace veltrac {

TDateButton::TDateButton(QWidget* edit) : QPushButton(QStringLiteral("..."), edit) {
    setObjectName(QStringLiteral("DateButton"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
}

void TDateButton::Click() {
    QPointer<TEzDateEdit> edit = qobject_cast<TEzDateEdit*>(parentWidget());
    if (!edit) {
        return;
    }
    TDateTime date = edit->Date();
    QPointer<TfrmEzDatePopup> popup = new TfrmEzDatePopup(edit->Environment(), edit);
    const int result = popup->Execute(date);
    if (edit && result == TfrmEzDatePopup::mrOk) {
        edit->SetDate(date);
    }
    delete popup;
    if (edit) {
        // Without a window manager nothing gives the edit's window the activation back
        // when the calendar closes. (It closes too when that window hides.)
        if (edit->window()->isVisible() && !edit->isActiveWindow()) {
            edit->activateWindow();
        }
        edit->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace veltrac
