/*
 * Checks a date edit and its drop-down calendar: when typed text becomes a date, when it is
 * refused and the focus handed back, and what a pick or a cancel leaves in the edit. A new window
 * is built before each test or data row and destroyed after it. Messages reach errors_ through the
 * environment's callback, possibly only once the event loop turns, so tests poll for them and run
 * pending events before asserting that there are none. Opening the calendar blocks until it
 * closes, so WhenCalendarOpens has to be called before the click or DropDown that opens it. The
 * clock is fixed at 14 February 2003, which settles both today's date and the year of texts that
 * give none.
 */
#include "DateFixture.h"
#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/Errors.h"
#include "dateedit/DateButton.h"
#include "dateedit/EzDateEdit.h"
#include "dateedit/EzDatePopup.h"
#include "platform/Appearance.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

using namespace veltrac;

namespace {

using test::Day;

// Runs `drive` on the calendar that the next click opens, once its loop is running,
// and closes it with Cancel if `drive` left it open, so a failing test never hangs.
void WhenCalendarOpens(std::function<void(TfrmEzDatePopup&)> drive, bool* opened) {
    *opened = false;
    // This function returns before the timer fires, so `drive` is copied into the lambda. `opened`
    // stays a pointer to the caller's variable, which must still exist when the timer runs.
    QTimer::singleShot(0, [drive, opened] {
        auto* popup = qobject_cast<TfrmEzDatePopup*>(QApplication::activePopupWidget());
        if (popup == nullptr) {
            return;
        }
        *opened = true;
        // A failed check inside `drive` leaves only `drive`, so control still comes back here and
        // the calendar is closed.
        drive(*popup);
        if (popup->isVisible()) {
            popup->done(TfrmEzDatePopup::mrCancel);
        }
    });
}

// The result is in popup coordinates, ready for simulated mouse events. Cells are numbered from 1,
// row by row from Sunday; in February 2003 the 1st is cell 7, so a day's cell is the day plus 6.
QPoint CellCentre(const TfrmEzDatePopup& popup, int cell) {
    const TRect r = popup.Model().Geometry().CellRect(cell);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

}  // namespace

class EzDateEditTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void leavingValidates_data();
    void leavingValidates();
    void rejectedTextStaysWithFocusBack();
    void twoRejectedFieldsTakeTheFocusBackOnce_data();
    void twoRejectedFieldsTakeTheFocusBackOnce();
    void blankRejectedWhenNotAllowed();
    void rejectedFieldHiddenWithItsPage();
    void failuresOfChangeHandlers();
    void onGetTextReplacesText();
    void movingOntoButtonDoesNotValidate();
    void windowDeactivationDoesNotValidate();
    void programTextNotValidatedUntilLeft();
    void acceptedTextRewrittenOnlyWhenDifferent();

    void buttonSizeFollowsEdit_data();
    void buttonSizeFollowsEdit();
    void pickWithKeys();
    void pickOfShownDateKeepsText();
    void cancelChangesNothing();
    void pickWithMouseReleasedOutside();
    void calendarStartsOnDateAndSitsBelowEdit();
    void calendarCancelledThroughItsWindow_data();
    void calendarCancelledThroughItsWindow();
    void calendarShowsItsModel();
    void readOnlyEditAcceptsPick();
    void formatAndOrderWritesRewriteFromDate();

private:
    // clock_ is declared before environment_ because members are constructed in that order and
    // environment_ is built from it.
    TFixedClock clock_{Day(2003, 2, 14)};
    QStringList errors_;
    // The callback captures `this` and appends to errors_, so messages from all edits built on
    // this environment, including those a test adds, land in the one list.
    const TEzDateEnvironment environment_{
        clock_, TLocaleDates::French(),  // dd/MM/yyyy, day-month-year
        [this](const std::string& message) { errors_ << QString::fromStdString(message); }};
    std::unique_ptr<QWidget> window_;
    // This pointer and other_ refer to children of window_; both dangle from cleanup until the
    // next init.
    TEzDateEdit* edit_ = nullptr;
    QLineEdit* other_ = nullptr;
};

void EzDateEditTest::init() {
    // The calendar's face as the program gets it, whatever fonts the machine has.
    InstallFontSubstitutions();
    // The test object lives through the whole run, so messages from an earlier test would still be
    // here without this.
    errors_.clear();
    window_ = std::make_unique<QWidget>();
    window_->setObjectName("Window");
    auto* layout = new QVBoxLayout(window_.get());
    edit_ = new TEzDateEdit(environment_, window_.get());
    edit_->setObjectName("DatN1");
    edit_->setFixedSize(97, 21);
    other_ = new QLineEdit(window_.get());
    other_->setObjectName("Other");
    layout->addWidget(edit_);
    layout->addWidget(other_);
    window_->move(100, 100);
    window_->show();
    window_->activateWindow();
    // Without an active window hasFocus stays false and the focus checks would fail for the wrong
    // reason.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void EzDateEditTest::cleanup() {
    // Deletes the edits, the tabs and whatever else a test has parented to the window.
    window_.reset();
}

void EzDateEditTest::leavingValidates_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("date");

    // With no year in the text, 2003 comes from the fixed clock.
    QTest::newRow("day and month") << "14/2"
                                   << "14/02/2003" << double(Day(2003, 2, 14));
    // The two-digit year 99 is read as 2099, not 1999.
    QTest::newRow("month name") << "3 mars 99"
                                << "03/03/2099" << double(Day(2099, 3, 3));
    QTest::newRow("today string") << "/"
                                  << "14/02/2003" << double(Day(2003, 2, 14));
    // An empty text is accepted here and gives date 0, which stands for no date.
    QTest::newRow("blank") << ""
                           << "" << 0.0;
}

void EzDateEditTest::leavingValidates() {
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(double, date);
    QSignalSpy exits(edit_, &TEzDateEdit::OnExit);
    QSignalSpy setDates(edit_, &TEzDateEdit::OnSetDate);
    edit_->SetDate(Day(2001, 1, 1));  // so that a blank text must clear it
    // SetDate itself emits OnSetDate. Dropping that emission lets the count of 0 below show that
    // validating typed text does not emit it.
    setDates.clear();

    edit_->setFocus();
    // The text is emptied and typed through key events, as a user would do it. For the blank row
    // keyClicks sends nothing, so the edit is left empty.
    edit_->selectAll();
    QTest::keyClick(edit_, Qt::Key_Backspace);
    QTest::keyClicks(edit_, typed);
    QTest::keyClick(edit_, Qt::Key_Tab);

    QCOMPARE(edit_->text(), text);
    QCOMPARE(edit_->Date(), date);
    QVERIFY(other_->hasFocus());
    QCOMPARE(exits.count(), 1);
    QCOMPARE(setDates.count(), 0);
    // A message may still be queued at this point; running the events first makes the empty list
    // mean something.
    QCoreApplication::processEvents();
    QVERIFY(errors_.isEmpty());
}

// Leaving with text that cannot be read must put the focus back in the edit, keep the text as
// typed and keep the earlier date, here 1 January 2001.
void EzDateEditTest::rejectedTextStaysWithFocusBack() {
    edit_->SetDate(Day(2001, 1, 1));
    QSignalSpy exits(edit_, &TEzDateEdit::OnExit);
    struct {
        const char* typed;
        const char* message;
    } const cases[] = {
        {"32/02", "Invalid Day \"32\""},
        {" /", "Invalid Date \" /\""},
        {"   ", "Invalid Date \"   \""},
        {"14 fevrier", "Invalid Month \"FEV\""},
    };
    for (const auto& c : cases) {
        errors_.clear();
        edit_->setFocus();
        edit_->clear();
        QTest::keyClicks(edit_, c.typed);
        other_->setFocus(Qt::MouseFocusReason);

        // Checked straight after setFocus, with no event loop turn in between: the focus must be
        // back by then, while the message below may come later.
        QVERIFY2(edit_->hasFocus(), c.typed);
        QCOMPARE(edit_->text(), QString(c.typed));
        QCOMPARE(edit_->Date(), double(Day(2001, 1, 1)));
        QTRY_COMPARE(errors_, QStringList{c.message});
    }
    // Counted over all four cases: a refused text does not count as leaving the edit.
    QCOMPARE(exits.count(), 0);
}

void EzDateEditTest::twoRejectedFieldsTakeTheFocusBackOnce_data() {
    QTest::addColumn<bool>("byMouse");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("click") << true << false;
    QTest::newRow("tab") << false << false;
    QTest::newRow("click from a read-only field") << true << true;
}

// Two fields whose texts their order rejects, as a year-first date shown in a day-first
// field: leaving one for the other must not hand the focus back and forth without end.
void EzDateEditTest::twoRejectedFieldsTakeTheFocusBackOnce() {
    QFETCH(bool, byMouse);
    QFETCH(bool, readOnly);
    auto* second = new TEzDateEdit(environment_, window_.get());
    second->setObjectName("DatN2");
    window_->layout()->addWidget(second);
    second->show();
    // The layout holds edit_, other_, then second. Without this, Tab from edit_ would go to other_
    // and the second rejected field would not be reached.
    QWidget::setTabOrder(edit_, second);
    edit_->setReadOnly(readOnly);
    edit_->setText("2026-01-03");
    second->setText("2026-01-03");
    QSignalSpy exits(edit_, &TEzDateEdit::OnExit);
    QSignalSpy secondExits(second, &TEzDateEdit::OnExit);

    // The second pass shows that a refusal leaves nothing behind that would let the same text
    // through, or silence its message, the next time.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        edit_->setFocus(Qt::TabFocusReason);
        QVERIFY(edit_->hasFocus());
        if (byMouse) {
            QTest::mouseClick(second, Qt::LeftButton);
        } else {
            QTest::keyClick(edit_, Qt::Key_Tab);
        }
        // Both fields hold a text that is refused, yet the focus must settle on the one being
        // left, not on the one just entered.
        QVERIFY(edit_->hasFocus());
        // First waits for this attempt's message, then runs the pending events and counts again,
        // so a second message for the same attempt would be noticed.
        QTRY_COMPARE(errors_.size(), attempt);
        QCoreApplication::processEvents();
        QCOMPARE(errors_.size(), attempt);
        // Read day first, "2026-01-03" offers 2026 as the day.
        QCOMPARE(errors_.last(), QString("Invalid Day \"2026\""));
    }
    QCOMPARE(edit_->text(), QString("2026-01-03"));
    QCOMPARE(second->text(), QString("2026-01-03"));
    // Its text was set by the program and has not been accepted, so the date is still 0.
    QCOMPARE(second->Date(), 0.0);
    QCOMPARE(exits.count(), 0);
    QCOMPARE(secondExits.count(), 0);
}

// The user leaves a rejected date for another page: the field goes with its page and can take
// the focus back no more. Told once, its text kept; nothing runs in circles.
void EzDateEditTest::rejectedFieldHiddenWithItsPage() {
    auto* tabs = new QTabWidget(window_.get());
    window_->layout()->addWidget(tabs);
    auto* page = new QWidget;
    auto* field = new TEzDateEdit(environment_, page);
    auto* other = new TEzDateEdit(environment_, page);
    // The page has no layout, so the two edits would lie on top of each other at the origin.
    other->move(0, 30);
    auto* second = new QWidget;
    auto* secondField = new TEzDateEdit(environment_, second);
    tabs->addTab(page, "1");
    tabs->addTab(second, "2");
    tabs->show();
    // secondField gets a bad text as well, so if it receives the focus when its page appears, it
    // too could refuse to give it up.
    for (TEzDateEdit* edit : {field, other, secondField}) {
        edit->setText("2026-01-03");
    }
    QSignalSpy exits(field, &TEzDateEdit::OnExit);
    field->setFocus(Qt::TabFocusReason);
    QVERIFY(field->hasFocus());

    // Hides the page, and with it the focused field, so the focus cannot be handed back as in the
    // tests above.
    tabs->setCurrentIndex(1);
    QTRY_VERIFY(!errors_.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(errors_, QStringList{"Invalid Day \"2026\""});
    QCOMPARE(field->text(), QString("2026-01-03"));
    QCOMPARE(field->Date(), 0.0);
    QCOMPARE(exits.count(), 0);

    // Back on its page and left again: told again, once.
    tabs->setCurrentIndex(0);
    field->setFocus(Qt::TabFocusReason);
    other->setFocus(Qt::TabFocusReason);
    QVERIFY(field->hasFocus());
    // errors_ is not cleared in between, so 2 means exactly one more message than after the first
    // departure.
    QTRY_COMPARE(errors_.size(), 2);
}

// The edit is empty from init, so focusing it and leaving is enough to trigger the refusal once
// blanks are disallowed.
void EzDateEditTest::blankRejectedWhenNotAllowed() {
    edit_->SetAllowBlank(false);
    edit_->setFocus();
    other_->setFocus(Qt::TabFocusReason);
    QVERIFY(edit_->hasFocus());
    QTRY_COMPARE(errors_, QStringList{"Blank Date not Allowed"});
}

void EzDateEditTest::failuresOfChangeHandlers() {
    // A handler that refuses the rewritten text refuses the date; any other failure is a
    // fault of the program and is reported as one, without its own text.
    struct Case {
        const char* name;
        std::function<void()> fail;
        QString message;
    };
    const Case cases[] = {
        {"refused", [] { throw EUserError("refusé"); }, QStringLiteral("Invalid Date \"14/2\"")},
        {"fault", [] { (void)std::vector<int>{}.at(1); }, QString::fromUtf8(kInternalError)},
    };
    for (const Case& c : cases) {
        errors_.clear();
        edit_->setFocus();
        edit_->clear();
        QTest::keyClicks(edit_, "14/2");
        // Connected only after the typing, since each typed character changes the text and would
        // throw as well. That leaves the rewrite to "14/02/2003" on leaving as the change that
        // fails. It is disconnected before the next case calls clear().
        const auto failing = connect(edit_, &QLineEdit::textChanged, edit_, c.fail);
        other_->setFocus(Qt::TabFocusReason);
        disconnect(failing);

        QVERIFY2(edit_->hasFocus(), c.name);
        QTRY_COMPARE(errors_, QStringList{c.message});
    }
}

void EzDateEditTest::onGetTextReplacesText() {
    // The hook may change the text before it is read: "noel" becomes "25/12", which then takes the
    // clock's year and ends as 25/12/2003.
    edit_->OnGetText = [](TEzDateEdit&, QString& text) { text.replace("noel", "25/12"); };
    edit_->setFocus();
    QTest::keyClicks(edit_, "noel");
    other_->setFocus(Qt::TabFocusReason);
    QCOMPARE(edit_->text(), QString("25/12/2003"));
}

void EzDateEditTest::movingOntoButtonDoesNotValidate() {
    QSignalSpy exits(edit_, &TEzDateEdit::OnExit);
    edit_->setFocus();
    QTest::keyClicks(edit_, "32/02");
    // With this policy a click leaves the focus in the edit. QWidget::setFocus ignores the policy,
    // so the next line still moves the focus to the button and tests that case too.
    QCOMPARE(edit_->Button()->focusPolicy(), Qt::NoFocus);
    edit_->Button()->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    QVERIFY(errors_.isEmpty());
    QCOMPARE(exits.count(), 0);
    QCOMPARE(edit_->Date(), 0.0);
}

void EzDateEditTest::windowDeactivationDoesNotValidate() {
    edit_->setFocus();
    QTest::keyClicks(edit_, "32/02");
    // A second top-level window takes the activation, so the edit loses the focus without the user
    // having moved to another field. "32/02" would be refused if this counted as leaving.
    QWidget another;
    another.setObjectName("AnotherWindow");
    another.show();
    another.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&another));
    QCoreApplication::processEvents();
    QVERIFY(errors_.isEmpty());
    QCOMPARE(edit_->text(), QString("32/02"));
}

void EzDateEditTest::programTextNotValidatedUntilLeft() {
    other_->setFocus();
    // Written while the focus is elsewhere, so nothing has been left and the impossible month goes
    // unreported. Only entering the edit and leaving it again, further down, brings the message.
    edit_->setText("13/13");
    QCoreApplication::processEvents();
    QVERIFY(errors_.isEmpty());
    QCOMPARE(edit_->Date(), 0.0);

    edit_->setFocus();
    other_->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(errors_, QStringList{"Invalid Month \"13\""});
}

void EzDateEditTest::acceptedTextRewrittenOnlyWhenDifferent() {
    QSignalSpy changes(edit_, &QLineEdit::textChanged);
    edit_->setFocus();
    QTest::keyClicks(edit_, "14/02/2003");
    // Discards the changes made by the typing, so only a rewrite on leaving is counted.
    changes.clear();
    other_->setFocus(Qt::TabFocusReason);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(edit_->Date(), double(Day(2003, 2, 14)));

    edit_->setFocus();
    edit_->clear();
    // Dots separate as well as slashes, and the one-digit year 2 is read as 2002. The rewrite must
    // reach listeners as a single change, not as a clearing followed by a new text.
    QTest::keyClicks(edit_, "14.2.2");
    changes.clear();
    other_->setFocus(Qt::TabFocusReason);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(edit_->text(), QString("14/02/2002"));
    QVERIFY(!edit_->isModified());  // only SetDate marks the edit modified
}

void EzDateEditTest::buttonSizeFollowsEdit_data() {
    QTest::addColumn<QSize>("edit");
    QTest::addColumn<QRect>("button");
    // In both rows 3 pixels stay free at the right and below: 79 + 15 = 94 of 97, 179 + 18 = 197
    // of 200, and 18 of 21 in height. The narrower edit gets a button 15 wide instead of 18.
    QTest::newRow("97 x 21") << QSize(97, 21) << QRect(79, 0, 15, 18);
    QTest::newRow("200 x 21") << QSize(200, 21) << QRect(179, 0, 18, 18);
}

void EzDateEditTest::buttonSizeFollowsEdit() {
    QFETCH(QSize, edit);
    QFETCH(QRect, button);
    edit_->setFixedSize(edit);
    // Lets the layout apply the new fixed size before the button's geometry is read.
    QCoreApplication::processEvents();
    QCOMPARE(edit_->Button()->geometry(), button);
    QCOMPARE(edit_->Button()->text(), QString("..."));
    QVERIFY(edit_->Button()->isVisible());
}

void EzDateEditTest::pickWithKeys() {
    QSignalSpy setDates(edit_, &TEzDateEdit::OnSetDate);
    QSignalSpy changes(edit_, &QLineEdit::textChanged);
    // Puts the focus elsewhere, so the last check can tell that the edit receives it after the
    // pick.
    other_->setFocus();
    bool opened = false;
    QString title;
    WhenCalendarOpens(
        [&title](TfrmEzDatePopup& popup) {
            title = popup.accessibleName();
            // From 14 February, PageDown goes to 14 March and Right to the 15th; Return accepts
            // it.
            QTest::keyClick(&popup, Qt::Key_PageDown);
            QTest::keyClick(&popup, Qt::Key_Right);
            QTest::keyClick(&popup, Qt::Key_Return);
        },
        &opened);
    // Returns only when the calendar has closed, so the checks below see the finished pick.
    QTest::mouseClick(edit_->Button(), Qt::LeftButton);

    QVERIFY(opened);
    QCOMPARE(title, QString("février 14, 2003"));  // Date 0 opens on today
    QCOMPARE(edit_->Date(), double(Day(2003, 3, 15)));
    QCOMPARE(edit_->text(), QString("15/03/2003"));
    QVERIFY(edit_->isModified());
    QCOMPARE(setDates.count(), 1);
    // The signal carries the edit that was set, so one receiver could serve several edits.
    QCOMPARE(setDates.at(0).at(0).value<TEzDateEdit*>(), edit_);
    QCOMPARE(changes.count(), 1);
    QTRY_VERIFY(edit_->hasFocus());
}

// Picking the date already shown still counts as setting it and emits OnSetDate, but the identical
// text is not rewritten. The keypad's Enter is used here where other tests use Return.
void EzDateEditTest::pickOfShownDateKeepsText() {
    edit_->SetDate(Day(2003, 2, 14));
    QSignalSpy setDates(edit_, &TEzDateEdit::OnSetDate);
    QSignalSpy changes(edit_, &QLineEdit::textChanged);
    bool opened = false;
    WhenCalendarOpens([](TfrmEzDatePopup& popup) { QTest::keyClick(&popup, Qt::Key_Enter); },
                      &opened);
    edit_->DropDown();
    QVERIFY(opened);
    QCOMPARE(setDates.count(), 1);
    QCOMPARE(changes.count(), 0);
}

void EzDateEditTest::cancelChangesNothing() {
    edit_->setText("texte");
    edit_->setModified(false);
    other_->setFocus();
    QSignalSpy setDates(edit_, &TEzDateEdit::OnSetDate);
    bool opened = false;
    WhenCalendarOpens(
        [](TfrmEzDatePopup& popup) {
            // Moves the selection first, so the Escape that follows has a change to throw away.
            QTest::keyClick(&popup, Qt::Key_Down);
            QTest::keyClick(&popup, Qt::Key_Escape);
        },
        &opened);
    QTest::mouseClick(edit_->Button(), Qt::LeftButton);
    QVERIFY(opened);
    // The text is no date at all; had the calendar written anything back, it would have been
    // replaced.
    QCOMPARE(edit_->text(), QString("texte"));
    QCOMPARE(edit_->Date(), 0.0);
    QVERIFY(!edit_->isModified());
    QCOMPARE(setDates.count(), 0);
    QTRY_VERIFY(edit_->hasFocus());
}

void EzDateEditTest::pickWithMouseReleasedOutside() {
    bool opened = false;
    WhenCalendarOpens(
        [](TfrmEzDatePopup& popup) {
            // February 2003 starts on a Saturday: cell 16 is the 10th, cell 26 the 20th.
            QTest::mousePress(&popup, Qt::LeftButton, {}, CellCentre(popup, 16));
            QTest::mouseMove(&popup, CellCentre(popup, 26));
            // Built by hand so that its button state says the left button is still held, which
            // makes this move part of a drag.
            QMouseEvent move(QEvent::MouseMove, CellCentre(popup, 26),
                             popup.mapToGlobal(CellCentre(popup, 26)), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(&popup, &move);
            // The point lies to the left of the popup, where there is no cell. The pick must then
            // be the last cell the drag went over, the 20th, and not the 10th where the press
            // began.
            QTest::mouseRelease(&popup, Qt::LeftButton, {}, QPoint(-30, 400));
        },
        &opened);
    edit_->DropDown();
    QVERIFY(opened);
    QCOMPARE(edit_->text(), QString("20/02/2003"));
}

void EzDateEditTest::calendarStartsOnDateAndSitsBelowEdit() {
    edit_->SetDate(Day(2004, 2, 29));
    bool opened = false;
    std::int32_t shown = 0;
    // Position, name and date are copied out while the calendar is open, because it is gone by the
    // time they are compared.
    QPoint place;
    QString name;
    WhenCalendarOpens(
        [&](TfrmEzDatePopup& popup) {
            shown = popup.Model().SelectedDate();
            place = popup.pos();
            name = popup.objectName();
            QTest::mouseClick(&popup, Qt::LeftButton, {}, QPoint(80, 8));  // title: Cancel
        },
        &opened);
    edit_->DropDown();
    QVERIFY(opened);
    QCOMPARE(shown, Day(2004, 2, 29));
    QCOMPARE(name, QString("frmEzDatePopup"));
    const QPoint topLeft = edit_->mapToGlobal(QPoint(0, 0));
    // One pixel in from the edit's left side and one below its bottom: for the edit 21 high, 22
    // pixels under its top.
    QCOMPARE(place, QPoint(topLeft.x() + 1, topLeft.y() + edit_->height() + 1));
    QCOMPARE(edit_->Date(), double(Day(2004, 2, 29)));
}

// The calendar is a popup of the edit's window (on Wayland, the window's xdg_popup): a press
// outside it cancels it, the keys that reach the window are its own (on Wayland the
// compositor leaves the keyboard with the window), and it never outlives its window on
// screen.
void EzDateEditTest::calendarCancelledThroughItsWindow_data() {
    // `how` selects the branch in the callback below; "close" is handled by the final else.
    QTest::addColumn<QString>("how");
    QTest::newRow("press outside") << "press";
    QTest::newRow("press on its drop-down button") << "button";
    QTest::newRow("Escape to the window") << "escape";
    QTest::newRow("window hidden") << "hide";
    QTest::newRow("window closed") << "close";
}

void EzDateEditTest::calendarCancelledThroughItsWindow() {
    QFETCH(QString, how);
    edit_->setText("texte");
    edit_->setModified(false);
    QSignalSpy setDates(edit_, &TEzDateEdit::OnSetDate);
    bool opened = false;
    bool popupOfWindow = false;
    // Turns null when the calendar is destroyed, which is how the test sees that closing also
    // deletes it.
    QPointer<TfrmEzDatePopup> calendar;
    // Shared with the watchdog by value: its 500 ms timer may still be pending when this function
    // returns, so it must not refer to a local variable.
    const auto reopened = std::make_shared<bool>(false);
    WhenCalendarOpens(
        [&](TfrmEzDatePopup& popup) {
            calendar = &popup;
            popupOfWindow = popup.windowType() == Qt::Popup &&
                            popup.windowHandle()->transientParent() == window_->windowHandle();
            QTest::keyClick(&popup, Qt::Key_Down);  // a change that Cancel must drop
            if (how == "press") {
                // Sent to the native window and not to a widget, so it takes Qt's normal route for
                // popups. The point is near the window's corner, away from the calendar, which
                // hangs below the edit.
                QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, QPoint(2, 2));
            } else if (how == "button") {
                // The press that cancels is not passed on: the button does not open a new
                // calendar (a watchdog closes one that opened, so the test fails, not hangs).
                QTimer::singleShot(500, [reopened] {
                    if (auto* again =
                            qobject_cast<TfrmEzDatePopup*>(QApplication::activePopupWidget())) {
                        *reopened = true;
                        again->done(TfrmEzDatePopup::mrCancel);
                    }
                });
                // Window coordinates are needed because the click goes to the window's handle and
                // not to the button.
                const QPoint button =
                    edit_->Button()->mapTo(window_.get(), edit_->Button()->rect().center());
                QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, button);
            } else if (how == "escape") {
                // The key is given to the window, not to the calendar, and must still close the
                // calendar.
                QTest::keyClick(window_->windowHandle(), Qt::Key_Escape);
            } else if (how == "hide") {
                window_->hide();
            } else {
                window_->close();
            }
            // If this fails, only the callback is left, and WhenCalendarOpens then closes the
            // calendar so that the click below can return.
            QVERIFY(!popup.isVisible());
        },
        &opened);
    QTest::mouseClick(edit_->Button(), Qt::LeftButton);
    QVERIFY(opened);
    QVERIFY(popupOfWindow);
    QVERIFY(calendar.isNull());  // destroyed once closed
    QCOMPARE(edit_->text(), QString("texte"));
    QCOMPARE(edit_->Date(), 0.0);
    QCOMPARE(setDates.count(), 0);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    // What the cancelling press left queued runs out; a calendar it opened again would run
    // its own loop in here until the watchdog closes it.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QVERIFY(!*reopened);
}

// The window draws what the model says: the raised frame, and the pressed-in mark that a key
// moves from one cell to the next.
void EzDateEditTest::calendarShowsItsModel() {
    bool opened = false;
    QImage before;
    QImage after;
    // Only a starting value: the callback copies the calendar's real geometry into it, so the
    // cells can still be located after the calendar is gone.
    TCalendarGeometry geometry(0, 0);
    WhenCalendarOpens(
        [&](TfrmEzDatePopup& popup) {
            geometry = popup.Model().Geometry();
            before = popup.grab().toImage();
            QTest::keyClick(&popup, Qt::Key_Right);
            after = popup.grab().toImage();
        },
        &opened);
    edit_->DropDown();
    QVERIFY(opened);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb grey = qRgb(128, 128, 128);
    const QRgb silver = qRgb(192, 192, 192);
    // Holds when the grabbed image has one pixel per logical unit, since the geometry is compared
    // with the image size directly.
    QCOMPARE(before.size(), QSize(geometry.Width(), geometry.Height()));
    // A raised frame is light at the top left and dark at the bottom right. The pressed-in cell
    // below has the two colours the other way round.
    QCOMPARE(before.pixel(0, 0), white);
    QCOMPARE(before.pixel(geometry.Width() - 1, geometry.Height() - 1), grey);

    const TRect today = geometry.CellRect(20);  // 14 February 2003
    const TRect next = geometry.CellRect(21);
    QCOMPARE(before.pixel(today.left, today.top), grey);
    // right and bottom lie just outside the cell, hence the - 1 to reach its last pixel.
    QCOMPARE(before.pixel(today.right - 1, today.bottom - 1), white);
    QCOMPARE(before.pixel(next.left + 1, next.top), silver);
    // After Right, the cell of the 14th must be plain silver again and the dark edge must have
    // moved to the cell of the 15th.
    QCOMPARE(after.pixel(today.left + 1, today.top), silver);
    QCOMPARE(after.pixel(next.left, next.top), grey);
}

// Read-only stops typing, not picking: the date chosen in the calendar still replaces the text and
// the date.
void EzDateEditTest::readOnlyEditAcceptsPick() {
    edit_->setReadOnly(true);
    bool opened = false;
    WhenCalendarOpens([](TfrmEzDatePopup& popup) { QTest::keyClick(&popup, Qt::Key_Return); },
                      &opened);
    QTest::mouseClick(edit_->Button(), Qt::LeftButton);
    QVERIFY(opened);
    QCOMPARE(edit_->text(), QString("14/02/2003"));
    QCOMPARE(edit_->Date(), double(Day(2003, 2, 14)));
}

void EzDateEditTest::formatAndOrderWritesRewriteFromDate() {
    QSignalSpy setDates(edit_, &TEzDateEdit::OnSetDate);
    edit_->setText("01/01/2003");  // written by the program: Date stays 0
    edit_->setModified(false);
    edit_->SetDateOrder(fdo_DMY);
    QCOMPARE(edit_->text(), QString());
    QVERIFY(edit_->isModified());
    // Changing the order goes through the same path as setting a date: the text is rewritten, the
    // edit marked modified and OnSetDate emitted.
    QCOMPARE(setDates.count(), 1);

    edit_->SetDate(Day(2003, 2, 14));
    // The new format applies at once to the date already held, with the month name in the
    // environment's French.
    edit_->SetDateFormat("d MMMM yyyy");
    QCOMPARE(edit_->text(), QString("14 février 2003"));
    edit_->SetDateFormat(QString());
    QCOMPARE(edit_->text(), QString("14/02/2003"));
    // One emission each for the order, the date and the two format changes: 1 + 1 + 2 = 4.
    QCOMPARE(setDates.count(), 4);
}

// Creates the QApplication and runs the private slots. The include after it is needed because a
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(EzDateEditTest)
#include "EzDateEditTest.moc"
