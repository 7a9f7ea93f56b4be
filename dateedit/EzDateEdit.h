#pragma once

#include "core/DateTime.h"
#include "dateedit/EzDateEnvironment.h"
#include "dateedit/model/EzDateTypes.h"

#include <QLineEdit>

#include <functional>

namespace veltrac {

class TDateButton;
class TEzDateEdit;

// May replace the text before it is validated.
using TEzDateGetTextEvent = std::function<void(TEzDateEdit& sender, QString& text)>;

// A single-line date field: holds a date beside its text, reads loosely typed dates when the
// user leaves it and rewrites them in the short date form, and opens a month calendar from
// its "..." button. Today, the locale and the error display come from the environment its
// builder hands it.
class TEzDateEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEzDateEdit(const TEzDateEnvironment& environment, QWidget* parent = nullptr);
    ~TEzDateEdit() override;

    const TEzDateEnvironment& Environment() const { return environment_; }

    bool AllowBlank() const { return allowBlank_; }
    void SetAllowBlank(bool value) { allowBlank_ = value; }

    TDateButton* Button() const { return button_; }

    // 0 means no date.
    TDateTime Date() const { return date_; }
    // Stores the date, sets Modified, writes the text (empty for 0) and fires OnSetDate.
    void SetDate(TDateTime value);

    // Pattern of the written text (d, dd, M, MM, MMM, MMMM, yy, yyyy); empty means the
    // locale's short date format. Writing it rewrites the text from Date.
    QString DateFormat() const { return dateFormat_; }
    void SetDateFormat(const QString& value);

    TEzDateOrder DateOrder() const { return dateOrder_; }
    void SetDateOrder(TEzDateOrder value);

    TEzDateRequiredFields RequiredFields() const { return requiredFields_; }
    void SetRequiredFields(TEzDateRequiredFields value) { requiredFields_ = value; }

    // Typed exactly, stands for today; empty never matches.
    QString TodayString() const { return todayString_; }
    void SetTodayString(const QString& value) { todayString_ = value; }

    TEzDateGetTextEvent OnGetText;

    // Reads the text as a date; on success sets Date and rewrites the text, else raises an
    // EUserError with the message for the user and changes nothing.
    virtual void ValidateDate(QString text);

    // Does what a click on the button does; Alt+Down and F4 in the edit do it too.
    virtual void DropDown();

signals:
    // After every SetDate: a pick in the calendar, or a new DateFormat or DateOrder.
    void OnSetDate(TEzDateEdit* sender);
    // The user left the edit and its text was accepted.
    void OnExit();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool LeavesForAnotherControl(const QFocusEvent& event) const;
    QString FormatDateText(TDateTime value) const;
    // Writes the date's text; a failure there, even in a change handler, rejects the text.
    void WriteDate(std::int32_t day, const std::string& upperText);
    void WriteText(const QString& text);

    const TEzDateEnvironment& environment_;
    bool allowBlank_ = true;
    TDateButton* button_ = nullptr;
    TDateTime date_ = 0;
    QString dateFormat_;
    TEzDateOrder dateOrder_ = fdo_MDY;
    TEzDateRequiredFields requiredFields_{fdr_Month, fdr_Day};
    QString todayString_ = QStringLiteral("/");
    // Whether the focus came in since it last went out: only then is losing it a leave. A
    // field handed the focus on the way to another never had the user in it.
    bool entered_ = false;
    // A rejection's error box is on its way: the same leave is not told twice.
    bool errorComing_ = false;
};

}  // namespace veltrac
