#include "dateedit/EzDateEdit.h"

#include "core/Errors.h"
#include "core/LocaleDates.h"
#include "dateedit/DateButton.h"
#include "dateedit/DateButtonGeometry.h"
#include "dateedit/EzDateEnvironment.h"
#include "dateedit/EzDateParser.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTimer>

namespace veltrac {

TEzDateEdit::TEzDateEdit(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("EzDateEdit"));
    button_ = new TDateButton(this);
    button_->resize(12, 17);
    button_->show();
    dateOrder_ = static_cast<TEzDateOrder>(EzDateEnvironment().locale.order);
}

TEzDateEdit::~TEzDateEdit() = default;

QString TEzDateEdit::FormatDateText(TDateTime value) const {
    const std::string pattern = dateFormat_.isEmpty() ? EzDateEnvironment().locale.shortDateFormat
                                                      : dateFormat_.toStdString();
    return QString::fromStdString(
        FormatDate(pattern, WholeDays(value), EzDateEnvironment().locale));
}

void TEzDateEdit::WriteText(const QString& text) {
    // Only a real change notifies the text's listeners.
    if (this->text() != text) {
        setText(text);
    }
}

void TEzDateEdit::SetDate(TDateTime value) {
    date_ = value;
    setModified(true);
    WriteText(value == 0 ? QString() : FormatDateText(value));
    setModified(true);  // writing the text clears it
    emit OnSetDate(this);
}

void TEzDateEdit::SetDateFormat(const QString& value) {
    dateFormat_ = value;
    SetDate(date_);
}

void TEzDateEdit::SetDateOrder(TEzDateOrder value) {
    dateOrder_ = value;
    SetDate(date_);
}

void TEzDateEdit::WriteDate(std::int32_t day, const std::string& upperText) {
    date_ = day;
    try {
        const QString text = FormatDateText(day);
        if (text.isEmpty()) {
            throw Exception("no text for the date");
        }
        WriteText(text);
    } catch (...) {
        throw Exception("Invalid Date \"" + upperText + "\"");
    }
}

void TEzDateEdit::ValidateDate(QString text) {
    if (OnGetText) {
        OnGetText(*this, text);
    }
    if (text.isEmpty()) {
        if (!allowBlank_) {
            throw Exception("Blank Date not Allowed");
        }
        date_ = 0;
        WriteText(QString());
        return;
    }
    const TEzDateEnvironment& env = EzDateEnvironment();
    const std::string utf8 = text.toStdString();
    if (!todayString_.isEmpty() && text == todayString_) {
        WriteDate(env.clock->Today(), UpperCaseAscii(utf8));
        return;
    }
    const TEzDateParseResult parsed = ParseEzDate(utf8, dateOrder_, requiredFields_,
                                                  env.clock->Today(), env.locale.shortMonthNames);
    if (!parsed.Ok()) {
        throw Exception(parsed.error);
    }
    WriteDate(*parsed.date, UpperCaseAscii(utf8));
}

void TEzDateEdit::DropDown() {
    button_->click();
}

void TEzDateEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    const TRect r = DateButtonRect(width(), height());
    button_->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
    button_->update();
}

// Only a move to another control of this window is a leave: not the window losing the
// activation (a message box, the calendar, another program), not a popup menu.
bool TEzDateEdit::LeavesForAnotherControl(const QFocusEvent& event) const {
    if (event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason) {
        return false;
    }
    // Qt names the new focus widget before it tells the old one.
    const QWidget* next = QApplication::focusWidget();
    return next != nullptr && next != this && next != button_ && next->window() == window();
}

void TEzDateEdit::focusOutEvent(QFocusEvent* event) {
    if (!LeavesForAnotherControl(*event)) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    try {
        ValidateDate(text());
    } catch (const Exception& e) {
        // The rejected text stays and the user is put back in it; the error box comes once
        // the focus change is over, as for any error of an event handler.
        setFocus(Qt::OtherFocusReason);
        QTimer::singleShot(0, this,
                           [message = e.Message()] { EzDateEnvironment().showError(message); });
        return;
    }
    QLineEdit::focusOutEvent(event);
    emit OnExit();
}

}  // namespace veltrac
