/*
 * Describes the calendar popup to assistive technology as a tree: a dialog, one table in it, and
 * 42 cells in the table. The factory makes the dialog when Qt asks for a popup's interface; the
 * grid and its cells are made on first request, each registered with Qt under an id that its owner
 * keeps and deletes. Names, places and states are read from the popup at each query, so they
 * follow the month shown. The factory must be installed before a popup is first queried, since Qt
 * keeps the interface it made then. TellCalendarSelection announces the selected day.
 */
#include "dateedit/CalendarAccessibility.h"

#include "dateedit/EzDatePopup.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <array>

namespace veltrac {

namespace {

constexpr int kColumns = 7;
constexpr int kRows = 6;
// Six rows hold any month: 31 days starting in the last column take 6 + 31 = 37 cells, more than
// the 35 of five rows.
constexpr int kCells = kColumns * kRows;

// Declared ahead because a cell points to its grid; the cell methods that call the grid are
// defined after it.
class TCalendarGrid;

// One day of the grid; cell index 0 to 41 is the model's cell 1 to 42.
class TCalendarCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    TCalendarCell(TCalendarGrid* grid, int index) : grid_(grid), index_(index) {}

    bool isValid() const override;
    // There is no QObject behind a cell, so Qt can reach it only through its registered id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    // The cast to the asked base comes before the conversion to void*: that base lies at another
    // address than the first one, and Qt turns the pointer straight back into it.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // Rows and columns count from 0: index 17 is column 3 (17 % 7) of row 2 (17 / 7).
    int columnIndex() const override { return index_ % kColumns; }
    int rowIndex() const override { return index_ / kColumns; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    // Not owned: the grid deletes its cells in its destructor, so it outlives them.
    TCalendarGrid* grid_;
    int index_;
};

// The month's grid, a table of the calendar dialog.
class TCalendarGrid : public QAccessibleInterface, public QAccessibleTableInterface {
public:
    TCalendarGrid(TfrmEzDatePopup* calendar, QAccessibleInterface* dialog)
        : calendar_(calendar), dialog_(dialog) {}
    // Deletes through Qt's registry the cells that were really asked for; an id of 0 marks one
    // never made.
    ~TCalendarGrid() override {
        for (QAccessible::Id id : cells_) {
            if (id != 0) {
                QAccessible::deleteAccessibleInterface(id);
            }
        }
    }

    const TfrmEzDatePopup* Calendar() const { return calendar_; }
    QAccessibleInterface* Dialog() const { return dialog_; }
    // The cell holding the selected day, or null.
    QAccessibleInterface* SelectedCell() const {
        // The model counts cells from 1, so its cell 1 is index 0; a value outside 1 to 42 falls
        // outside Cell's range and gives null.
        return calendar_ ? Cell(calendar_->Model().SelectedCell() - 1) : nullptr;
    }
    // Makes the cell at its first request and finds it by id afterwards, so that one index keeps
    // one interface. Qt's queries are const, hence the mutable ids and the const_cast.
    QAccessibleInterface* Cell(int index) const {
        if (index < 0 || index >= kCells) {
            return nullptr;
        }
        QAccessible::Id& id = cells_[static_cast<std::size_t>(index)];
        if (id == 0) {
            id = QAccessible::registerAccessibleInterface(
                new TCalendarCell(const_cast<TCalendarGrid*>(this), index));
        }
        return QAccessible::accessibleInterface(id);
    }
    // A cell's place on the screen.
    QRect CellRect(int index) const {
        if (!calendar_) {
            return {};
        }
        // The model's rectangle is relative to the popup, while Qt's accessibility wants screen
        // coordinates.
        const TRect r = calendar_->Model().Geometry().CellRect(index + 1);
        return QRect(calendar_->mapToGlobal(QPoint(r.left, r.top)),
                     QSize(r.right - r.left, r.bottom - r.top));
    }

    bool isValid() const override { return calendar_ != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return calendar_ ? calendar_->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return SelectedCell(); }
    // The point is in screen coordinates, like CellRect; one that falls in no cell gives null.
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < kCells; ++i) {
            if (CellRect(i).contains(x, y)) {
                return Cell(i);
            }
        }
        return nullptr;
    }
    QAccessibleInterface* parent() const override { return dialog_; }
    QAccessibleInterface* child(int index) const override { return Cell(index); }
    int childCount() const override { return kCells; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < kCells; ++i) {
            // A cell never made cannot be the one handed in, so it is skipped rather than created
            // for the comparison.
            if (cells_[static_cast<std::size_t>(i)] != 0 &&
                QAccessible::accessibleInterface(cells_[static_cast<std::size_t>(i)]) == child) {
                return i;
            }
        }
        return -1;
    }
    QString text(QAccessible::Text t) const override {
        // The table is named after the calendar's title, and has no name once the popup is gone.
        return t == QAccessible::Name && calendar_
                   ? QString::fromStdString(calendar_->Model().TitleText())
                   : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!calendar_) {
            return {};
        }
        const TRect r = calendar_->Model().Geometry().GridRect();
        return QRect(calendar_->mapToGlobal(QPoint(r.left, r.top)),
                     QSize(r.right - r.left, r.bottom - r.top));
    }
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !calendar_ || !calendar_->isVisible();
        s.readOnly = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                                   : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        return row >= 0 && row < kRows && column >= 0 && column < kColumns
                   ? Cell(row * kColumns + column)
                   : nullptr;
    }
    // At most one day is selected, so no row or column ever counts as selected below.
    int selectedCellCount() const override { return SelectedCell() ? 1 : 0; }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> selected;
        if (QAccessibleInterface* cell = SelectedCell()) {
            selected.append(cell);
        }
        return selected;
    }
    QString columnDescription(int column) const override {
        // DayName counts from 1: column 0 asks for DayName(1).
        return column >= 0 && column < kColumns
                   ? QString::fromLatin1(TCalendarModel::DayName(column + 1))
                   : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return kColumns; }
    int rowCount() const override { return kRows; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // Selection requests are refused: this interface reports the chosen day and does not change
    // it.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Nothing to update: the table's size is fixed and the cells keep no content of their own.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // Becomes null when the popup is destroyed; the methods test it because an interface may still
    // be queried by then.
    QPointer<TfrmEzDatePopup> calendar_;
    // Not owned: the dialog deletes the grid, not the reverse.
    QAccessibleInterface* dialog_;
    // Ids by cell index, 0 until the cell is first asked for.
    mutable std::array<QAccessible::Id, kCells> cells_{};
};

bool TCalendarCell::isValid() const {
    return grid_->isValid();
}

QWindow* TCalendarCell::window() const {
    return grid_->window();
}

QAccessibleInterface* TCalendarCell::parent() const {
    return grid_;
}

QAccessibleInterface* TCalendarCell::table() const {
    return grid_;
}

QString TCalendarCell::text(QAccessible::Text t) const {
    const TfrmEzDatePopup* calendar = grid_->Calendar();
    if (t != QAccessible::Name || calendar == nullptr) {
        return {};
    }
    // Trimmed so that blanks around the label are not part of the spoken name.
    return QString::fromStdString(calendar->Model().DayLabels(index_ + 1)).trimmed();
}

QRect TCalendarCell::rect() const {
    return grid_->CellRect(index_);
}

bool TCalendarCell::isSelected() const {
    const TfrmEzDatePopup* calendar = grid_->Calendar();
    return calendar != nullptr && calendar->Model().SelectedCell() == index_ + 1;
}

QAccessible::State TCalendarCell::state() const {
    QAccessible::State s;
    const TfrmEzDatePopup* calendar = grid_->Calendar();
    // A cell of the grid that holds no day can be neither selected nor focused.
    const bool day = calendar != nullptr && calendar->Model().IsDayCell(index_ + 1);
    s.selectable = day;
    s.focusable = day;
    s.selected = isSelected();
    // isSelected() is false without a calendar, so the pointer is followed only when it is not
    // null.
    s.focused = s.selected && calendar->isVisible();
    s.readOnly = true;
    s.invisible = calendar == nullptr || !calendar->isVisible();
    return s;
}

// The dialog: the window as Qt describes it, with the grid as its one child.
class TCalendarDialog : public QAccessibleWidget {
public:
    explicit TCalendarDialog(TfrmEzDatePopup* calendar)
        : QAccessibleWidget(calendar, QAccessible::Dialog) {}
    // Deleting the grid runs its destructor, which deletes the cells in turn.
    ~TCalendarDialog() override {
        if (grid_ != 0) {
            QAccessible::deleteAccessibleInterface(grid_);
        }
    }

    TCalendarGrid* Grid() const {
        if (grid_ == 0) {
            // The cast holds because the constructor accepts nothing but a TfrmEzDatePopup.
            grid_ = QAccessible::registerAccessibleInterface(new TCalendarGrid(
                static_cast<TfrmEzDatePopup*>(widget()), const_cast<TCalendarDialog*>(this)));
        }
        return static_cast<TCalendarGrid*>(QAccessible::accessibleInterface(grid_));
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override { return index == 0 ? Grid() : nullptr; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child == Grid() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        return Grid()->rect().contains(x, y) ? Grid() : nullptr;
    }
    // Goes straight to the selected day's cell, past the grid; null when no day is selected.
    QAccessibleInterface* focusChild() const override { return Grid()->SelectedCell(); }

private:
    mutable QAccessible::Id grid_ = 0;
};

}  // namespace

void InstallCalendarAccessibility() {
    // The initialiser of a static runs once, so repeated calls install a single factory.
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            if (auto* calendar = qobject_cast<TfrmEzDatePopup*>(object)) {
                return new TCalendarDialog(calendar);
            }
            // Null passes the object on to Qt's other factories.
            return nullptr;
        });
        return true;
    }();
    (void)installed;
}

// To be called once the model holds the new day: the cell is looked up during the call, so an
// earlier one would announce the former day.
void TellCalendarSelection(TfrmEzDatePopup* calendar) {
    // The dialog's focused child is the selected day's cell, as the accessibility bus hands it
    // out: the event names that one, which may wrap ours.
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(calendar);
    if (dialog == nullptr || dialog->role() != QAccessible::Dialog) {
        return;
    }
    // Without a selected day there is no cell, and no event is sent.
    if (QAccessibleInterface* cell = dialog->focusChild();
        cell && cell->role() == QAccessible::Cell) {
        // Built from the interface, since a cell has no QObject to name. The event can live on the
        // stack because updateAccessibility is done with it on return.
        QAccessibleEvent focus(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

}  // namespace veltrac
