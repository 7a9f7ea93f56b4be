// What a screen reader is told where the toolkit scales the screen (twice, here): every place in
// the window system's pixels (the toolkit's twice, whatever the window system's own scale), the
// tree read as it is without that, and each interface living as long as what it shows. (The real
// bus and X server, and the events on it, are tested end to end.)
#include "DateFixture.h"
#include "core/Clock.h"
#include "dateedit/CalendarAccessibility.h"
#include "dateedit/EzDateEdit.h"
#include "dateedit/EzDatePopup.h"
#include "platform/DevicePixelAccessibility.h"
#include "ui/DueList.h"
#include "ui/PageControl.h"
#include "ui/WindowAccessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <vector>

using namespace veltrac;

namespace {

constexpr int kScale = 2;

// The window system's own part of the screen's device pixel ratio (a Wayland output's buffer
// scale), which the places told must leave out: 1 unless the test is run with one.
qreal platformRatio = 1;

QRect Doubled(const QRect& rect) {
    return {rect.topLeft() * kScale, rect.size() * kScale};
}

QRect OnScreen(const QWidget* widget, const QRect& local) {
    return {widget->mapToGlobal(local.topLeft()), local.size()};
}

QAccessibleInterface* Face(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The tree under `face` as a screen reader reads it: each object's role, name, description,
// states, children, text and table, one line each. Its navigation must hold together: each
// child's parent is the object, which finds it at its index.
void Read(QAccessibleInterface* face, int depth, QStringList& lines) {
    const QAccessible::State s = face->state();
    QString line = QStringLiteral("%1%2 '%3' '%4' children=%5 states=%6%7%8%9%10")
                       .arg(QString(depth * 2, QLatin1Char(' ')))
                       .arg(int(face->role()))
                       .arg(face->text(QAccessible::Name), face->text(QAccessible::Description))
                       .arg(face->childCount())
                       .arg(s.invisible)
                       .arg(s.focusable)
                       .arg(s.focused)
                       .arg(s.selected)
                       .arg(s.disabled);
    if (QAccessibleTextInterface* text = face->textInterface()) {
        line += QStringLiteral(" text='%1'").arg(text->text(0, text->characterCount()));
    }
    if (QAccessibleTableInterface* table = face->tableInterface()) {
        line += QStringLiteral(" table=%1x%2").arg(table->rowCount()).arg(table->columnCount());
    }
    if (QAccessibleActionInterface* actions = face->actionInterface()) {
        line += QStringLiteral(" actions=") + actions->actionNames().join(QLatin1Char(','));
    }
    lines << line;
    for (int i = 0; i < face->childCount(); ++i) {
        QAccessibleInterface* child = face->child(i);
        if (child == nullptr) {
            lines << QStringLiteral("no child %1").arg(i);
            continue;
        }
        if (child->parent() != face || face->indexOfChild(child) != i) {
            lines << QStringLiteral("child %1 does not lead back to its parent").arg(i);
        }
        Read(child, depth + 1, lines);
    }
}

}  // namespace

class DevicePixelAccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void placesAreInDevicePixels();
    void theTreeReadsAsWithoutTheWrapper();
    void charactersAndTheirOffsets();
    void interfacesLiveAsLongAsWhatTheyShow();
    void theCalendarsPlacesAreInDevicePixels();

private:
    void Build();

    TFixedClock clock_{test::Day(2003, 3, 10)};
    const TEzDateEnvironment environment_{clock_, TLocaleDates::French(),
                                          [](const std::string&) {}};
    QStringList unwrapped_;
    std::unique_ptr<QWidget> window_;
    QPushButton* button_ = nullptr;
    QLineEdit* field_ = nullptr;
    TDueList* list_ = nullptr;
    TCompactTabBar* tabs_ = nullptr;
    TEzDateEdit* date_ = nullptr;
};

// The window's tree as Qt and the program's own interfaces give it, before the wrapper is
// installed; then the wrapper, as the program installs it on a screen the toolkit scales.
void DevicePixelAccessibilityTest::initTestCase() {
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), kScale * platformRatio);
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().topLeft(), QPoint(0, 0));
    InstallWindowAccessibility();
    InstallCalendarAccessibility();
    Build();
    Read(Face(window_.get()), 0, unwrapped_);
    window_.reset();
    InstallDevicePixelAccessibility();
}

void DevicePixelAccessibilityTest::init() {
    Build();
}

void DevicePixelAccessibilityTest::cleanup() {
    window_.reset();
    QCoreApplication::processEvents();
}

void DevicePixelAccessibilityTest::Build() {
    window_ = std::make_unique<QWidget>();
    window_->setWindowTitle(QStringLiteral("Veltrac v1.1"));
    window_->setGeometry(30, 40, 400, 300);
    button_ = new QPushButton(QStringLiteral("Valider"), window_.get());
    button_->setGeometry(10, 10, 80, 24);
    field_ = new QLineEdit(QStringLiteral("10/03/2003"), window_.get());
    field_->setAccessibleName(QStringLiteral("Date du jour"));
    field_->setGeometry(10, 50, 100, 21);
    date_ = new TEzDateEdit(environment_, window_.get());
    date_->SetDateOrder(fdo_DMY);
    date_->setAccessibleName(QStringLiteral("Date d'échéance"));
    date_->setGeometry(220, 50, 97, 21);
    list_ = new TDueList(window_.get());
    list_->setAccessibleName(QStringLiteral("NOTES A ECHEANCES"));
    list_->addItems(
        {QStringLiteral("Courses"), QStringLiteral("Dentiste"), QStringLiteral("Garage")});
    list_->setGeometry(10, 90, 200, 100);
    tabs_ = new TCompactTabBar(window_.get());
    for (const char* caption : {"Note1", "Dentiste", "Note3", "Infos"}) {
        tabs_->addTab(QString::fromLatin1(caption));
    }
    tabs_->setTabVisible(3, false);
    tabs_->setGeometry(10, 200, 300, 24);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void DevicePixelAccessibilityTest::placesAreInDevicePixels() {
    QAccessibleInterface* window = Face(window_.get());
    QAccessibleInterface* list = Face(list_);
    QAccessibleInterface* strip = Face(tabs_);
    struct Case {
        const char* name;
        QAccessibleInterface* face;
        QAccessibleInterface* holder;  // where the bus looks for it at its middle
        QRect toolkit;
    };
    const std::vector<Case> cases = {
        {"window", window, nullptr, OnScreen(window_.get(), window_->rect())},
        {"button", Face(button_), window, OnScreen(button_, button_->rect())},
        {"field", Face(field_), window, OnScreen(field_, field_->rect())},
        {"list", list, window, OnScreen(list_, list_->rect())},
        {"list row", list->child(1), list,
         OnScreen(list_->viewport(), list_->visualItemRect(list_->item(1)))},
        {"tab", strip->child(1), strip, OnScreen(tabs_, tabs_->tabRect(1))},
    };
    for (const Case& c : cases) {
        QVERIFY2(c.face != nullptr, c.name);
        QCOMPARE(c.face->rect(), Doubled(c.toolkit));
        if (c.holder != nullptr) {
            const QPoint middle = Doubled(c.toolkit).center();
            QVERIFY2(c.holder->childAt(middle.x(), middle.y()) == c.face, c.name);
        }
    }
    // Outside every child, the bus finds none.
    const QRect outside = Doubled(OnScreen(window_.get(), QRect(380, 280, 10, 10)));
    QCOMPARE(window->childAt(outside.center().x(), outside.center().y()), nullptr);
}

void DevicePixelAccessibilityTest::theTreeReadsAsWithoutTheWrapper() {
    QStringList wrapped;
    Read(Face(window_.get()), 0, wrapped);
    QCOMPARE(wrapped, unwrapped_);
    QVERIFY(wrapped.filter(QStringLiteral("Dentiste")).size() >= 2);
}

void DevicePixelAccessibilityTest::charactersAndTheirOffsets() {
    QAccessibleInterface* field = Face(field_);
    QAccessibleTextInterface* text = field->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->characterCount(), 10);
    const QRect box = field->rect();
    for (int offset = 0; offset < text->characterCount(); ++offset) {
        const QRect character = text->characterRect(offset);
        QVERIFY2(box.contains(character), qPrintable(QString::number(offset)));
        QCOMPARE(text->offsetAtPoint(character.center()), offset);
        // It starts where the field puts its caret before it, in the toolkit's units (Qt's
        // places of characters are a few of those off).
        field_->setCursorPosition(offset);
        const QRect cursor = field_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int caret = field_->mapToGlobal(cursor.center()).x();
        QVERIFY2(qAbs(character.left() - kScale * caret) <= character.width(),
                 qPrintable(QStringLiteral("character %1 at %2, the caret before it at %3")
                                .arg(offset)
                                .arg(character.left())
                                .arg(caret)));
    }
}

void DevicePixelAccessibilityTest::interfacesLiveAsLongAsWhatTheyShow() {
    QAccessibleInterface* button = Face(button_);
    const QAccessible::Id buttonId = QAccessible::uniqueId(button);
    QCOMPARE(Face(button_), button);
    QCOMPARE(QAccessible::uniqueId(Face(button_)), buttonId);
    QAccessibleInterface* list = Face(list_);
    std::vector<QAccessible::Id> rows;
    for (int i = 0; i < list->childCount(); ++i) {
        rows.push_back(QAccessible::uniqueId(list->child(i)));
        QCOMPARE(QAccessible::uniqueId(list->child(i)), rows.back());
    }
    QAccessibleInterface* strip = Face(tabs_);
    QCOMPARE(strip->childCount(), 3);
    std::vector<QAccessible::Id> tabs;
    for (int i = 0; i < strip->childCount(); ++i) {
        tabs.push_back(QAccessible::uniqueId(strip->child(i)));
    }
    const QAccessible::Id listId = QAccessible::uniqueId(list);

    // The list's rows and the strip's tabs go with them; what told them is no longer valid at
    // once, and gone once the event loop ran.
    delete list_;
    delete tabs_;
    QCOMPARE(QAccessible::accessibleInterface(listId), nullptr);
    for (QAccessible::Id id : rows) {
        QAccessibleInterface* row = QAccessible::accessibleInterface(id);
        QVERIFY(row == nullptr || !row->isValid());
    }
    QCoreApplication::processEvents();
    for (QAccessible::Id id : rows) {
        QCOMPARE(QAccessible::accessibleInterface(id), nullptr);
    }
    for (QAccessible::Id id : tabs) {
        QCOMPARE(QAccessible::accessibleInterface(id), nullptr);
    }
    QCOMPARE(QAccessible::accessibleInterface(buttonId), button);
    delete button_;
    QCOMPARE(QAccessible::accessibleInterface(buttonId), nullptr);
}

void DevicePixelAccessibilityTest::theCalendarsPlacesAreInDevicePixels() {
    struct Seen {
        QRect dialog, popup, cell, popupCell;
        QString selected;
        bool found = false;
    } seen;
    bool opened = false;
    date_->setFocus();
    date_->setText(QStringLiteral("10/03/2003"));
    QTimer::singleShot(0, [&] {
        auto* popup = qobject_cast<TfrmEzDatePopup*>(QApplication::activePopupWidget());
        if (popup == nullptr) {
            return;
        }
        opened = true;
        QTest::keyClick(popup, Qt::Key_Right);
        QAccessibleInterface* dialog = Face(popup);
        seen.dialog = dialog->rect();
        seen.popup = OnScreen(popup, popup->rect());
        QAccessibleInterface* cell = dialog->child(0)->tableInterface()->selectedCells().value(0);
        if (cell != nullptr) {
            seen.cell = cell->rect();
            seen.selected = cell->text(QAccessible::Name);
            seen.found =
                dialog->childAt(seen.cell.center().x(), seen.cell.center().y()) ==
                    dialog->child(0) &&
                dialog->child(0)->childAt(seen.cell.center().x(), seen.cell.center().y()) == cell &&
                dialog->focusChild() == cell;
        }
        const TRect r = popup->Model().Geometry().CellRect(popup->Model().SelectedCell());
        seen.popupCell = OnScreen(popup, QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
        QTest::keyClick(popup, Qt::Key_Escape);
    });
    QTest::keyClick(date_, Qt::Key_F4);
    QCoreApplication::processEvents();

    QVERIFY(opened);
    QCOMPARE(seen.dialog, Doubled(seen.popup));
    QCOMPARE(seen.selected, QStringLiteral("11"));
    QCOMPARE(seen.cell, Doubled(seen.popupCell));
    // Found again at its middle, and as the focused day.
    QVERIFY(seen.found);
}

int main(int argc, char** argv) {
    // A screen the toolkit scales twice; with VELTRAC_TEST_PLATFORM_RATIO, one whose window
    // system scales its buffers too, as a Wayland output of that scale.
    qputenv("QT_SCALE_FACTOR", "2");
    QTemporaryDir folder;
    if (const QByteArray ratio = qgetenv("VELTRAC_TEST_PLATFORM_RATIO"); !ratio.isEmpty()) {
        platformRatio = ratio.toDouble();
        const QString path = folder.filePath(QStringLiteral("screens.json"));
        QFile config(path);
        if (platformRatio <= 0 || !config.open(QIODevice::WriteOnly)) {
            return 2;
        }
        config.write(R"({"screens": [{"name": "scaled", "x": 0, "y": 0, "width": 800,
                         "height": 800, "dpr": )" +
                     ratio + "}]}");
        config.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
    }
    QApplication application(argc, argv);
    DevicePixelAccessibilityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DevicePixelAccessibilityTest.moc"
