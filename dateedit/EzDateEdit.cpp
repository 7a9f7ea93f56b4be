#include "dateedit/EzDateEdit.h"

#include "core/Errors.h"
#include "core/LocaleDates.h"
#include "dateedit/DateButton.h"
#include "dateedit/model/DateButtonGeometry.h"
#include "dateedit/model/EzDateParser.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

#include <utility>

namespace veltrac {

TEzDateEdit::TEzDateEdit(const TEzDateEnvironment& environment, QWidget* parent)
    : QLineEdit(parent), environment_(environment) {
    setObjectName(QStringLiteral("EzDateEdit"));
    button_ = new TDateButton(this);
    button_->resize(12, 17);
    button_->show();
    dateOrder_ = static_cast<TEzDateOrder>(environment_.locale.order);
}

TEzDateEdit::~TEzDateEdit() = default;

QString TEzDateEdit::FormatDateText(TDateTime value) const {
    const std::string pattern =
        dateFormat_.isEmpty() ? environment_.locale.shortDateFormat : dateFormat_.toStdString();
    return QString::fromStdString(FormatDate(pattern, WholeDays(value), environment_.locale));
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
    const EUserError invalid("Invalid Date \"" + upperText + "\"");
    const QString text = FormatDateText(day);
    if (text.isEmpty()) {
        throw invalid;
    }
    try {
        WriteText(text);
    } catch (const EUserError&) {
        // A change handler that refuses the text refuses the date.
        throw invalid;
    }
}

void TEzDateEdit::ValidateDate(QString text) {
    if (OnGetText) {
        OnGetText(*this, text);
    }
    if (text.isEmpty()) {
        if (!allowBlank_) {
            throw EUserError("Blank Date not Allowed");
        }
        date_ = 0;
        WriteText(QString());
        return;
    }
    const std::string utf8 = text.toStdString();
    if (!todayString_.isEmpty() && text == todayString_) {
        WriteDate(environment_.clock.Today(), UpperCaseAscii(utf8));
        return;
    }
    const TEzDateParseResult parsed =
        ParseEzDate(utf8, dateOrder_, requiredFields_, environment_.clock.Today(),
                    environment_.locale.shortMonthNames);
    if (!parsed.Ok()) {
        throw EUserError(parsed.error);
    }
    WriteDate(*parsed.date, UpperCaseAscii(utf8));
}

void TEzDateEdit::DropDown() {
    button_->click();
}

void TEzDateEdit::keyPressEvent(QKeyEvent* event) {
    // The keys of a drop-down field: the calendar opens from the keyboard as from the button.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Down && modifiers == Qt::AltModifier) ||
        (event->key() == Qt::Key_F4 && modifiers == Qt::NoModifier)) {
        event->accept();
        DropDown();
        return;
    }
    QLineEdit::keyPressEvent(event);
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

void TEzDateEdit::focusInEvent(QFocusEvent* event) {
    entered_ = true;
    QLineEdit::focusInEvent(event);
}

void TEzDateEdit::focusOutEvent(QFocusEvent* event) {
    const bool wasIn = std::exchange(entered_, false);
    if (!wasIn || !LeavesForAnotherControl(*event)) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    if (const auto error = RunForUser([this] { ValidateDate(text()); })) {
        // The rejected text stays and the user is put back in it; the error box comes once
        // the focus change is over, as for any error of an event handler. The field the
        // focus was going to loses it again before it was ever in it, so it validates
        // nothing: two rejected fields cannot hand the focus back and forth for ever.
        setFocus(Qt::OtherFocusReason);
        // One box for one leave, however often that focus change comes through here (a page
        // hidden with the field moves the focus on once more).
        if (!std::exchange(errorComing_, true)) {
            QTimer::singleShot(0, this, [this, message = *error] {
                errorComing_ = false;
                environment_.showError(message);
            });
        }
        return;
    }
    QLineEdit::focusOutEvent(event);
    emit OnExit();
}

}  // namespace veltrac
