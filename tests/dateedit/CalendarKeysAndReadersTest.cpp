// The calendar opened from the keyboard, and what a screen reader finds in it: a table of the
// month's days whose selected cell follows the keys. (What the accessibility bus carries of it
// is tested end to end.)
#include "DateFixture.h"
#include "core/Clock.h"
#include "dateedit/EzDateEdit.h"
#include "dateedit/EzDatePopup.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using namespace veltrac;

namespace {

using test::Day;

}  // namespace

// Qt Test calls init before and cleanup after each data row as well as each plain test, so no row
// inherits the text, focus or read-only state left by another.
class CalendarKeysAndReadersTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keysOpenTheCalendar_data();
    void keysOpenTheCalendar();
    void daysAreATableThatFollowsTheKeys();

private:
    // Presses `keys` in the edit and runs `drive` on the calendar they open (closing it with
    // Cancel if still open, so a failing test never hangs); says whether one opened.
    bool OpenWith(const std::function<void()>& keys,
                  const std::function<void(TfrmEzDatePopup&)>& drive);

    // Members are constructed in declaration order and environment_ is built from clock_, so
    // clock_ has to stay above it.
    TFixedClock clock_{Day(2003, 2, 14)};
    const TEzDateEnvironment environment_{clock_, TLocaleDates::French(),
                                          [](const std::string&) {}};
    std::unique_ptr<QWidget> window_;
    // Owned by window_ as its child, so the pointer dangles from cleanup until the next init.
    TEzDateEdit* edit_ = nullptr;
};

void CalendarKeysAndReadersTest::init() {
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    edit_ = new TEzDateEdit(environment_, window_.get());
    edit_->SetDateOrder(fdo_DMY);
    edit_->setFixedSize(97, 21);
    layout->addWidget(edit_);
    layout->addWidget(new QLineEdit(window_.get()));
    window_->show();
    window_->activateWindow();
    // The focus checks need an active window, so init waits for one; if the wait fails, Qt Test
    // does not run the test body.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    edit_->setFocus();
}

void CalendarKeysAndReadersTest::cleanup() {
    window_.reset();
}

// The opening key does not return until the calendar closes, since the calendar runs its own event
// loop. So the zero timer is queued before keys() is called and fires inside that loop. The lambda
// holds references to locals and arguments, which works because the timer has run by the time this
// function returns.
bool CalendarKeysAndReadersTest::OpenWith(const std::function<void()>& keys,
                                          const std::function<void(TfrmEzDatePopup&)>& drive) {
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* popup = qobject_cast<TfrmEzDatePopup*>(QApplication::activePopupWidget());
        if (popup == nullptr) {
            return;
        }
        opened = true;
        drive(*popup);
        // A failed QVERIFY or QCOMPARE inside `drive` returns from `drive` only, not from the
        // test, so a calendar left open that way is closed here too.
        if (popup->isVisible()) {
            popup->done(TfrmEzDatePopup::mrCancel);
        }
    });
    keys();
    // A key that opened nothing leaves the timer to run here.
    QCoreApplication::processEvents();
    return opened;
}

void CalendarKeysAndReadersTest::keysOpenTheCalendar_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier) << true << false;
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier) << true << false;
    QTest::newRow("F4 in a read-only field")
        << int(Qt::Key_F4) << int(Qt::NoModifier) << true << true;
    // This row and the next share a key with a row that opens the calendar and differ only in the
    // modifier, so they show that the modifier counts and not just the key.
    QTest::newRow("Down alone") << int(Qt::Key_Down) << int(Qt::NoModifier) << false << false;
    QTest::newRow("Ctrl+F4") << int(Qt::Key_F4) << int(Qt::ControlModifier) << false << false;
}

void CalendarKeysAndReadersTest::keysOpenTheCalendar() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, opens);
    QFETCH(bool, readOnly);
    edit_->setReadOnly(readOnly);
    // The text is the same day as the fixed clock, 14 February 2003, so the calendar starts on the
    // 14th and one Right followed by Return gives the 15/02/2003 expected below.
    edit_->setText(QStringLiteral("14/02/2003"));
    const bool opened = OpenWith(
        [&] {
            QTest::keyClick(edit_, static_cast<Qt::Key>(key),
                            static_cast<Qt::KeyboardModifiers>(modifiers));
        },
        [](TfrmEzDatePopup& popup) {
            // The next day, picked with the keys alone.
            QTest::keyClick(&popup, Qt::Key_Right);
            QTest::keyClick(&popup, Qt::Key_Return);
        });
    QCOMPARE(opened, opens);
    QCOMPARE(edit_->text(), opens ? QStringLiteral("15/02/2003") : QStringLiteral("14/02/2003"));
    // Checked in both cases: a closed calendar must hand the focus back, and a key that opens
    // nothing must not move it.
    QCOMPARE(QApplication::focusWidget(), edit_);
}

void CalendarKeysAndReadersTest::daysAreATableThatFollowsTheKeys() {
    // Filled while the calendar is open and compared after it has closed. Initial values such as
    // -1 for the selected row and true for blankFocusable differ from the expected ones, so a
    // callback that stops early makes the comparisons fail.
    struct Seen {
        QString dialog, table;
        int rows = 0, columns = 0;
        QStringList firstWeek;
        QString column0, selectedName;
        int selectedRow = -1, selectedColumn = -1;
        bool selectedState = false, focusedState = false, blankFocusable = true;
        QString afterRight, afterRightTitle;
        int selectedCountAfterRight = 0;
        bool firstNowUnselected = false;
        int childrenOfDialog = 0;
        QRect cellRect, popupCell;
    } seen;
    const bool opened = OpenWith(
        [&] { QTest::keyClick(edit_, Qt::Key_F4); },
        [&](TfrmEzDatePopup& popup) {
            QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(&popup);
            seen.dialog = dialog->text(QAccessible::Name);
            seen.childrenOfDialog = dialog->childCount();
            QAccessibleInterface* table = dialog->child(0);
            QVERIFY(table != nullptr && table->role() == QAccessible::Table);
            QCOMPARE(table->parent(), dialog);
            seen.table = table->text(QAccessible::Name);
            QAccessibleTableInterface* grid = table->tableInterface();
            QVERIFY(grid != nullptr);
            seen.rows = grid->rowCount();
            seen.columns = grid->columnCount();
            seen.column0 = grid->columnDescription(0);
            // Blank cells before the 1st must also yield an interface, with an empty name, as the
            // result of cellAt is dereferenced for all seven columns.
            for (int c = 0; c < 7; ++c) {
                seen.firstWeek << grid->cellAt(0, c)->text(QAccessible::Name);
            }
            seen.blankFocusable = grid->cellAt(0, 0)->state().focusable;
            QCOMPARE(grid->selectedCellCount(), 1);
            QAccessibleInterface* selected = grid->selectedCells().at(0);
            QCOMPARE(selected->role(), QAccessible::Cell);
            seen.selectedName = selected->text(QAccessible::Name);
            seen.selectedRow = selected->tableCellInterface()->rowIndex();
            seen.selectedColumn = selected->tableCellInterface()->columnIndex();
            seen.selectedState = selected->state().selected;
            seen.focusedState = selected->state().focused;
            // Children count row by row from 0: the 14th, at row 2 and column 5, is child 2 * 7 +
            // 5 = 19.
            QCOMPARE(table->indexOfChild(selected), seen.selectedRow * 7 + seen.selectedColumn);
            seen.cellRect = selected->rect();
            // The model's rectangle is in popup coordinates with right and bottom exclusive, while
            // the accessible one is in screen coordinates, so the corner is mapped and the size is
            // a plain difference.
            const TRect r = popup.Model().Geometry().CellRect(popup.Model().SelectedCell());
            seen.popupCell = QRect(popup.mapToGlobal(QPoint(r.left, r.top)),
                                   QSize(r.right - r.left, r.bottom - r.top));

            QTest::keyClick(&popup, Qt::Key_Right);
            QAccessibleInterface* moved = grid->selectedCells().at(0);
            seen.afterRight = moved->text(QAccessible::Name);
            seen.selectedCountAfterRight = grid->selectedCellCount();
            // `selected` was fetched before the key press, so its interface must read the state
            // afresh and not keep what was true then.
            seen.firstNowUnselected = !selected->state().selected;
            seen.afterRightTitle = dialog->text(QAccessible::Name);
            QTest::keyClick(&popup, Qt::Key_Escape);
        });

    QVERIFY(opened);
    // February 2003 starts on a Saturday: the first week holds only the 1st.
    QCOMPARE(seen.dialog, QStringLiteral("février 14, 2003"));
    QCOMPARE(seen.childrenOfDialog, 1);
    QCOMPARE(seen.table, seen.dialog);
    QCOMPARE(seen.rows, 6);
    QCOMPARE(seen.columns, 7);
    QCOMPARE(seen.column0, QStringLiteral("Su"));
    QCOMPARE(seen.firstWeek, (QStringList{"", "", "", "", "", "", "1"}));
    QVERIFY(!seen.blankFocusable);
    QCOMPARE(seen.selectedName, QStringLiteral("14"));
    // Row 1 holds the 2nd to the 8th and row 2 starts with Sunday the 9th, so the 14th is at
    // column 14 - 9 = 5.
    QCOMPARE(seen.selectedRow, 2);
    QCOMPARE(seen.selectedColumn, 5);
    QVERIFY(seen.selectedState);
    QVERIFY(seen.focusedState);
    QCOMPARE(seen.cellRect, seen.popupCell);
    // Right: the 15th is the one selected cell (a screen reader is told so on the bus).
    QCOMPARE(seen.afterRight, QStringLiteral("15"));
    QCOMPARE(seen.selectedCountAfterRight, 1);
    QVERIFY(seen.firstNowUnselected);
    QCOMPARE(seen.afterRightTitle, QStringLiteral("février 15, 2003"));
}

QTEST_MAIN(CalendarKeysAndReadersTest)
#include "CalendarKeysAndReadersTest.moc"
