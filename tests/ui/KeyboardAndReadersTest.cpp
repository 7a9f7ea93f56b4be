// The main window driven from the keyboard alone, and what a screen reader is told of it.
#include "Harness.h"

#include "dateedit/EzDateEdit.h"
#include "ui/NameAndHint.h"
#include "ui/RadioGroup.h"
#include "ui/WindowAccessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace veltrac;
using namespace veltrac::test;

namespace {

QString Spoken(QObject* object, QAccessible::Text text = QAccessible::Name) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(text) : QStringLiteral("<none>");
}

// Gives the object name of the open page, for example "TabSheet11", so that most checks name a
// page instead of relying on its index.
QString CurrentPage(Harness& h) {
    return h.Find<QTabWidget>(QStringLiteral("PageControl1"))->currentWidget()->objectName();
}

// The window up with no note due, the keyboard in it.
void StartFocused(Harness& h) {
    // Both files must be in place before Start, which reads them. The text after "N1!" becomes the
    // first line of note 1: tabLeavesANoteAndCtrlTabTypesOne later finds it in the book as "texte
    // 1".
    h.WriteFile(QStringLiteral("Notes.not"), {QStringLiteral("N1!texte 1")});
    h.WriteFile(QStringLiteral("Veltrac.ini"), Settings());
    h.Start();
    QApplication::setActiveWindow(h.form.get());
    // Focus checks mean something only in an active window, because QApplication::focusWidget()
    // follows the active one. A failed QVERIFY returns from this helper alone; the calling test is
    // already marked as failed but runs on.
    QVERIFY(QTest::qWaitForWindowActive(h.form.get()));
}

}  // namespace

// Qt Test runs initTestCase once, before the tests, then each private slot as a test, with the
// slot of the same name ending in _data supplying its rows. Each test that needs the window builds
// its own Harness, so no test depends on the text, focus or journal left by another.
class KeyboardAndReadersTest : public QObject {
    Q_OBJECT

private slots:
    // As the program does at start: its windows and toolbar as screen readers know them.
    void initTestCase() { InstallWindowAccessibility(); }

    void tabLeavesANoteAndCtrlTabTypesOne();
    void everyToolbarCommandHasAShortcut_data();
    void everyToolbarCommandHasAShortcut();
    void printShortcutPutsTheKeyboardOnThePrintChoice();
    void toolbarPressesLeaveTheKeyboardWhereItIs();
    void tabStripKeysStayOnTheNotes();
    void tabNeverReachesHiddenControls();
    void theKeyboardIsAlwaysSeen();
    void theMailAddressIsALinkForTheKeyboard();
    void controlsAreNamedAsAPersonReadsThem();
    void brokenCaptionsAreReadAsOneLine_data();
    void brokenCaptionsAreReadAsOneLine();
    void chosenReminderShowsAClearDotOnTheExactColours();
};

// Walks the first note page with real key events in both directions, then checks that the one key
// meant to type a tab does so. The text is compared both in the memo and in the book behind it.
void KeyboardAndReadersTest::tabLeavesANoteAndCtrlTabTypesOne() {
    Harness h;
    StartFocused(h);
    auto* memo = h.Find<QPlainTextEdit>(QStringLiteral("Memo1"));
    auto* title = h.Find<QLineEdit>(QStringLiteral("Titre1"));
    auto* date = h.Find<QLineEdit>(QStringLiteral("DatN1"));
    memo->setFocus();
    // A QPlainTextEdit types a tab on this key unless told otherwise, so focus arriving at the
    // title shows that the memo gives the key up.
    QTest::keyClick(memo, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), title);  // page 1: date, text, title
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so both are sent here.
    QTest::keyClick(title, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), memo);
    QTest::keyClick(memo, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), date);
    // Taken after Tab and Shift+Tab have both passed through the memo, so a tab typed by either
    // would be in it. It is also the reference for the Ctrl+Tab check below.
    const QString text = memo->toPlainText();
    QVERIFY(!text.contains(QLatin1Char('\t')));

    // Ctrl+Tab types the tab a note may want, and stays.
    memo->setFocus();
    // The tab goes in at the cursor. With the cursor at the start, the expected text is simply one
    // tab followed by the old text.
    memo->moveCursor(QTextCursor::Start);
    QTest::keyClick(memo, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), memo);
    QCOMPARE(memo->toPlainText(), QLatin1Char('\t') + text);
    // The book already holds the new line, although the memo was not left and nothing was
    // validated: typing reaches the note at once.
    QCOMPARE(h.form->Book().Note(1).Lignes.at(0), std::string("\ttexte 1"));
}

// One row for each command. Where the page is empty, the test chooses its check by the button's
// name, and a name it does not know falls through to the help check; a new command that opens no
// page therefore needs a branch of its own there.
void KeyboardAndReadersTest::everyToolbarCommandHasAShortcut_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("page");  // the page it opens, or empty
    QTest::newRow("configuration") << "BtConfiguration" << QKeySequence("Ctrl+R") << "TabSheet8";
    QTest::newRow("options") << "SbtOptions" << QKeySequence("Ctrl+O") << "TabSheet11";
    QTest::newRow("information") << "SbtInfos" << QKeySequence("Ctrl+I") << "TabSheet9";
    QTest::newRow("hide") << "SbtMinimiser" << QKeySequence("Ctrl+H") << "";
    QTest::newRow("all notes") << "SbtVisutexte" << QKeySequence("Ctrl+T") << "TabSheet12";
    QTest::newRow("validation") << "Btvalidation" << QKeySequence("Ctrl+S") << "";
    QTest::newRow("help") << "SbAide" << QKeySequence("Ctrl+F1") << "";
}

// Sends each shortcut to a due date field that is half typed, then checks three things: the
// command ran once, the field was not disturbed, and a screen reader is told of the shortcut.
void KeyboardAndReadersTest::everyToolbarCommandHasAShortcut() {
    QFETCH(QString, button);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, page);
    Harness h;
    StartFocused(h);
    auto* toolButton = h.Find<QToolButton>(button);
    const QString tooltip = toolButton->toolTip();
    // Pressed while a due date is being typed: the field keeps the keyboard and its text
    // (it is not left, so not validated), and the command runs at once.
    auto* date = h.Find<QLineEdit>(QStringLiteral("DatN1"));
    date->setFocus();
    // The year is left out on purpose. A field that was left would check its text and could
    // complete or refuse it, so finding "12/03" unchanged later shows that this did not happen.
    date->setText(QStringLiteral("12/03"));
    h.journal.clear();
    // The count must be exactly 1: the shortcut has to go through the button's own click, and must
    // not run the command twice.
    QSignalSpy clicks(toolButton, &QToolButton::clicked);
    // The keys go to the date field, not to the button, since a shortcut has to work from wherever
    // the keyboard is.
    QTest::keySequence(date, keys);
    QCOMPARE(clicks.count(), 1);
    if (!page.isEmpty()) {
        QCOMPARE(CurrentPage(h), page);
    } else if (button == "SbtMinimiser") {
        QVERIFY(!h.form->isVisible());
    } else if (button == "Btvalidation") {
        QVERIFY(QFile::exists(h.Path(QStringLiteral("Notes.not"))));
        // This line is the proof of the save: it holds the text typed above, so the validation
        // read the field as it stood, without waiting for it to be left.
        QVERIFY(h.ReadFile(QStringLiteral("Veltrac.ini")).contains(QStringLiteral("DatN1=12/03")));
    } else {
        // The journal is joined into one string because the help file's name may be only a part of
        // an entry.
        QVERIFY(ToQt(h.journal).join(' ').contains(QStringLiteral("Veltrac.HLP")));
    }
    // A command that opens no page leaves the field as it was (a page opened hides it).
    if (page.isEmpty()) {
        QCOMPARE(date->text(), QStringLiteral("12/03"));
        // Focus is compared for the validation row alone; the hide row has just taken the window
        // off the screen.
        if (button == "Btvalidation") {
            QCOMPARE(QApplication::focusWidget(), date);
        }
    }
    // What a screen reader tells of the button: its name, then its shortcut; the tooltip is
    // the one the button always had.
    QCOMPARE(toolButton->toolTip(), tooltip);
    // NativeText writes the keys the way the platform shows them, so the expected text is built by
    // the same call rather than spelled out.
    QCOMPARE(Spoken(toolButton, QAccessible::Description),
             QStringLiteral("Raccourci clavier : ") + keys.toString(QKeySequence::NativeText));
    QAccessibleActionInterface* actions =
        QAccessible::queryAccessibleInterface(toolButton)->actionInterface();
    // The whole list is compared: the press action must report this shortcut and no second one.
    QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
             QStringList{keys.toString(QKeySequence::NativeText)});
}

// Ctrl+P opens the same page as the Options command, and in addition puts the keyboard on the
// first entry of the print group, so that the choice can be made without the mouse.
void KeyboardAndReadersTest::printShortcutPutsTheKeyboardOnThePrintChoice() {
    Harness h;
    StartFocused(h);
    QWidget* memo = h.Find<QWidget>(QStringLiteral("Memo1"));
    memo->setFocus();
    QTest::keySequence(memo, QKeySequence(QStringLiteral("Ctrl+P")));
    QCOMPARE(CurrentPage(h), QStringLiteral("TabSheet11"));
    QCOMPARE(QApplication::focusWidget(), h.Find<QWidget>(QStringLiteral("RadioGroup2_0")));
    // The entries show the titles, as the Options command makes them.
    QCOMPARE(h.Find<TRadioGroup>(QStringLiteral("RadioGroup2"))->ItemText(0),
             QString::fromStdString(h.form->Book().Note(1).Titre));
}

// Uses real mouse presses, because click() would run the command without the focus handling that
// is under test. One field keeps the keyboard through a validation, a page change, a press on the
// bare toolbar and an erase; only the window's background takes it away.
void KeyboardAndReadersTest::toolbarPressesLeaveTheKeyboardWhereItIs() {
    Harness h;
    StartFocused(h);
    // A date that does not read, being typed: a press on the validation button runs the
    // validation on the text the field holds, and the field is not left.
    auto* date = h.Find<QLineEdit>(QStringLiteral("DatN2"));
    // DatN2 is on the second page, which is opened first so that the field is on screen when it
    // gets the keyboard.
    h.Find<QTabWidget>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
    date->setFocus();
    // Neither 32 as a day nor 13 as a month exists, so no order of day and month can make this a
    // date.
    date->setText(QStringLiteral("32/13"));
    h.journal.clear();
    QTest::mouseClick(h.Find<QToolButton>(QStringLiteral("Btvalidation")), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), date);
    QCOMPARE(date->text(), QStringLiteral("32/13"));
    QVERIFY(ToQt(h.journal).join(' ').contains(QStringLiteral("32/13")));  // the check's error
    // Nor do the erase button or the toolbar's own background take it.
    h.journal.clear();
    QTest::mouseClick(h.Find<QToolButton>(QStringLiteral("SbtOptions")), Qt::LeftButton);
    QCOMPARE(CurrentPage(h), QStringLiteral("TabSheet11"));
    // The options page now stands in front of the page that holds DatN2, yet the field still has
    // the keyboard.
    QCOMPARE(QApplication::focusWidget(), date);
    QTest::mouseClick(h.Find<QWidget>(QStringLiteral("ToolBar1")), Qt::LeftButton, {},
                      QPoint(292, 30));
    QCOMPARE(QApplication::focusWidget(), date);
    // Back to the page of note 2, where the erase button has to be on screen for the press to
    // reach it.
    h.Find<QTabWidget>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
    QTest::mouseClick(h.Find<QToolButton>(QStringLiteral("SbtsupN2")), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), date);

    // A press on the window's own background gives the window the keyboard: F1 reaches it.
    date->setText(QStringLiteral("12/03/2003"));
    QTest::mouseClick(h.form.get(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(QApplication::focusWidget(), h.form.get());
}

// Pages 0 to 6 are the notes and have tabs; the later ones are opened by the toolbar and have
// none. Keys on the strip must end on a note page wherever they start.
void KeyboardAndReadersTest::tabStripKeysStayOnTheNotes() {
    Harness h;
    StartFocused(h);
    auto* pages = h.Find<QTabWidget>(QStringLiteral("PageControl1"));
    QTabBar* tabs = pages->tabBar();
    tabs->setFocus();
    struct Step {
        const char* what;
        int from;  // page index
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int to;
    };
    // The arrows stop at the ends (Right on page 6 stays on 6), while Ctrl+Tab goes round (from 6
    // to 0). From a page without a tab, Left enters at the last note, so 10 gives 6, and Right at
    // the first, so 10 gives 0.
    const Step steps[] = {
        {"Right from Note1", 0, Qt::Key_Right, Qt::NoModifier, 1},
        {"Right on Note7 stays", 6, Qt::Key_Right, Qt::NoModifier, 6},
        {"End", 2, Qt::Key_End, Qt::NoModifier, 6},
        {"Home", 5, Qt::Key_Home, Qt::NoModifier, 0},
        {"Left on Note1 stays", 0, Qt::Key_Left, Qt::NoModifier, 0},
        {"Left from the options page", 10, Qt::Key_Left, Qt::NoModifier, 6},
        {"Right from the options page", 10, Qt::Key_Right, Qt::NoModifier, 0},
        {"Ctrl+Tab round from Note7", 6, Qt::Key_Tab, Qt::ControlModifier, 0},
        {"Ctrl+Shift+Tab round from Note1", 0, Qt::Key_Backtab,
         Qt::ControlModifier | Qt::ShiftModifier, 6},
        {"Ctrl+PageDown from the view", 11, Qt::Key_PageDown, Qt::ControlModifier, 0},
    };
    for (const Step& s : steps) {
        pages->setCurrentIndex(s.from);
        // Set again for every step, so that each one starts from the same state whatever the step
        // before did to the focus.
        tabs->setFocus();
        QTest::keyClick(tabs, s.key, s.modifiers);
        // The rows share one loop, so the message is what tells which of them failed.
        QVERIFY2(pages->currentIndex() == s.to, s.what);
        QVERIFY2(tabs->isTabVisible(pages->currentIndex()), s.what);
    }
    // While a page without a tab is open, the strip still shows that it has the keyboard.
    pages->setCurrentIndex(10);
    tabs->setFocus();
    // Only the focus changes between the two pictures; page 10 stays open, so a difference can
    // come from nothing but the strip's own sign of the keyboard.
    const QImage focused = tabs->grab().toImage();
    h.Find<QLineEdit>(QStringLiteral("DatN1"))->setFocus();
    QVERIFY(focused != tabs->grab().toImage());
}

// Walks forty Tab presses on each of six pages, two of notes and four opened by the toolbar, and
// checks the focused control before every press. The fixed count ends the walk even though Tab
// goes round for ever.
void KeyboardAndReadersTest::tabNeverReachesHiddenControls() {
    Harness h;
    StartFocused(h);
    auto* pages = h.Find<QTabWidget>(QStringLiteral("PageControl1"));
    for (int page : {0, 1, 7, 8, 10, 11}) {
        pages->setCurrentIndex(page);
        h.form->setFocus();
        for (int i = 0; i < 40; ++i) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus != nullptr);
            QVERIFY2(focus->isVisible(), qPrintable(focus->objectName()));
            // These are checked by name as well as by visibility, so the test still fails if one
            // of them is ever shown and reached.
            for (const char* hidden : {"MemoMemoire", "MemoImprime", "Edval", "Edit1", "Edit2"}) {
                QVERIFY2(focus->objectName() != QLatin1String(hidden), hidden);
            }
            QTest::keyClick(focus, Qt::Key_Tab);
        }
    }
}

// Compares a picture of each control with the keyboard and another just after Tab has taken it
// away. Two equal pictures mean that a person could not see where the keyboard is.
void KeyboardAndReadersTest::theKeyboardIsAlwaysSeen() {
    Harness h;
    StartFocused(h);
    auto* pages = h.Find<QTabWidget>(QStringLiteral("PageControl1"));
    // Names are gathered over all the pages and reported together at the end, so one run lists
    // every control at fault instead of stopping at the first.
    QStringList unseen;
    for (int page : {0, 1, 7, 8, 10}) {
        pages->setCurrentIndex(page);
        h.form->setFocus();
        // The window itself is only the starting point. This first Tab moves on to a control
        // before any picture is taken.
        QTest::keyClick(h.form.get(), Qt::Key_Tab);
        for (int i = 0; i < 14; ++i) {
            QWidget* focus = QApplication::focusWidget();
            // What the control looks like with the keyboard, then once the keyboard has left.
            const QImage with = focus->grab().toImage();
            QTest::keyClick(focus, Qt::Key_Tab);
            // When Tab leaves the focus in place there is no picture without the keyboard to
            // compare with, so the walk of this page ends.
            if (QApplication::focusWidget() == focus) {
                break;
            }
            // The same control can come up on several pages, or twice in one round, and is listed
            // once.
            if (with == focus->grab().toImage() && !unseen.contains(focus->objectName())) {
                unseen << focus->objectName();
            }
        }
    }
    QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(QLatin1Char(' '))));
}

// Checks the link in three ways: drawn exactly like a plain label while it lacks the keyboard,
// opened by the usual keys once it has it, and pressed through the accessibility interface.
void KeyboardAndReadersTest::theMailAddressIsALinkForTheKeyboard() {
    Harness h;
    StartFocused(h);
    QTest::keySequence(h.form.get(), QKeySequence(QStringLiteral("Ctrl+I")));
    auto* link = h.Find<QLabel>(QStringLiteral("Mailto"));
    QVERIFY(link->isVisible());
    // The entry that an opening leaves in the journal. The checks below compare the whole journal
    // with it, so one press must open exactly once and do nothing else that is recorded.
    const QString mail = QStringLiteral("Open:mailto:contact@veltrac.example");

    // Without the keyboard it looks as the label it was: a plain one in its place is drawn
    // the same.
    QLabel plain(link->text(), link->parentWidget());
    plain.setFont(link->font());
    plain.setPalette(link->palette());
    plain.setGeometry(link->geometry());
    plain.show();
    const QImage unfocused = link->grab().toImage();
    QCOMPARE(unfocused, plain.grab().toImage());

    // Tab reaches it, and then it shows it has the keyboard.
    h.form->setFocus();
    // At most 14 presses, so an unreachable link fails the check below instead of looping for
    // ever.
    for (int i = 0; i < 14 && QApplication::focusWidget() != link; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), link);
    QVERIFY(link->grab().toImage() != unfocused);

    struct Press {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    };
    // Enter, keypad Enter and Space open the link; a letter and Ctrl+Enter do not. Qt marks the
    // keypad's Enter with KeypadModifier, so code that accepted only keys without modifiers would
    // miss that row.
    const Press presses[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier, true},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
        {"Space", Qt::Key_Space, Qt::NoModifier, true},
        {"a letter", Qt::Key_A, Qt::NoModifier, false},
        {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, false},
    };
    for (const Press& press : presses) {
        h.journal.clear();
        QTest::keyClick(link, press.key, press.modifiers);
        // For a key that must not open, the expected list is empty, so anything recorded at all
        // fails the row.
        QCOMPARE(ToQt(h.journal), press.opens ? QStringList{mail} : QStringList{});
        QVERIFY2(QApplication::focusWidget() == link, press.name);
    }

    // A screen reader finds a link named by its text, and can press it.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(link);
    QCOMPARE(face->role(), QAccessible::Link);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Mailto : contact@veltrac.example"));
    // The focused state holds because the presses above left the keyboard on the link.
    QVERIFY(face->state().focusable && face->state().focused);
    QVERIFY(
        face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    h.journal.clear();
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(ToQt(h.journal), QStringList{mail});
}

// Compares the name and role that each listed control reports with what a person would expect to
// hear, then checks the tab strip's children, and last sweeps every named widget for one that
// reads out its object name.
void KeyboardAndReadersTest::controlsAreNamedAsAPersonReadsThem() {
    Harness h;
    StartFocused(h);
    h.Find<QWidget>(QStringLiteral("Memo1"));  // every page made
    struct Named {
        const char* control;
        const char* name;
        QAccessible::Role role;
    };
    const Named controls[] = {
        {"Form1", "Veltrac v1.1", QAccessible::Window},
        {"ToolBar1", "Barre d'outils", QAccessible::ToolBar},
        {"BtConfiguration", "Configurer le Rappel avant échéance", QAccessible::Button},
        {"SbtOptions", "Options", QAccessible::Button},
        {"SbtInfos", "Informations sur le programme", QAccessible::Button},
        {"SbtMinimiser", "Cacher le programme dans la barre des taches", QAccessible::Button},
        {"SbtVisutexte", "Visualiser toutes les notes", QAccessible::Button},
        {"Btvalidation", "Valider après la selection de l'échéance d'une note",
         QAccessible::Button},
        {"SbAide", "Aide du programme", QAccessible::Button},
        {"Datejour", "C'est la Date du jour ...", QAccessible::EditableText},
        {"Edrappel", "Délai de rappel", QAccessible::EditableText},
        // The strip is named by its open tab, as Qt has it.
        {"PageControl1Tabs", "Note1", QAccessible::PageTabList},
        {"PageControl1", "Notes", QAccessible::Client},
        {"Titre1", "Titre de la note", QAccessible::EditableText},
        {"DatN1", "Date d'échéance de la note", QAccessible::EditableText},
        {"Memo1", "Texte de la note", QAccessible::EditableText},
        {"SbtsupN1", "Effacer la note", QAccessible::Button},
        {"Titre7", "Titre de la note", QAccessible::EditableText},
        {"RadioGroup1", "Rappel avant l'échéance d'une note", QAccessible::Grouping},
        {"RadioGroup1_4", "30 jours avant", QAccessible::RadioButton},
        {"PanColor", "Choisir la couleur du fond des Notes", QAccessible::Button},
        {"PanFont", "Font", QAccessible::Button},
        {"RadioGroup2", "Impression des notes", QAccessible::Grouping},
        {"SbtEffacernotes", "Effacer toutes les notes simultanément", QAccessible::Button},
        {"RichEdit1", "Toutes les notes", QAccessible::EditableText},
        {"ListBox1", "NOTES A ECHEANCES", QAccessible::List},
        {"SBtFermerliste", "Fermer la fenetre", QAccessible::Button},
        {"Mailto", "Mailto : contact@veltrac.example", QAccessible::Link},
        {"Image1", "Veltrac", QAccessible::Graphic},
    };
    for (const Named& c : controls) {
        // "Form1" stands for the window itself, which the harness holds directly; the other names
        // are looked up.
        QWidget* widget = QLatin1String(c.control) == QLatin1String("Form1")
                              ? h.form.get()
                              : h.Find<QWidget>(QString::fromLatin1(c.control));
        QVERIFY2(widget != nullptr, c.control);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        // The expected names hold accents, two bytes each in UTF-8. Reading them as Latin-1, as is
        // done for the plain control names, would turn each into two characters.
        QCOMPARE(face->text(QAccessible::Name), QString::fromUtf8(c.name));
        QVERIFY2(face->role() == c.role, c.control);
    }
    // The tab strip offers the seven note tabs only: the pages the toolbar opens have none.
    QAccessibleInterface* strip =
        QAccessible::queryAccessibleInterface(h.Find<QWidget>(QStringLiteral("PageControl1Tabs")));
    QCOMPARE(strip->childCount(), 7);
    // Children count from 0, so child 6 is the seventh and last tab.
    QCOMPARE(strip->child(6)->text(QAccessible::Name), QStringLiteral("Note7"));
    QCOMPARE(strip->child(6)->role(), QAccessible::PageTab);
    QVERIFY(strip->child(0)->state().selected && !strip->child(1)->state().selected);
    // Pressing the tab through the interface must really open the page: both the page and the
    // strip's spoken name follow.
    strip->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(CurrentPage(h), QStringLiteral("TabSheet2"));
    QCOMPARE(strip->text(QAccessible::Name), QStringLiteral("Note2"));
    // No control anywhere is named after the code.
    const auto widgets = h.form->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        // Widgets without an object name are passed over. With an empty name on both sides, the
        // comparison below would fail for no reason.
        if (widget->objectName().isEmpty()) {
            continue;
        }
        QVERIFY2(Spoken(widget) != widget->objectName(), qPrintable(widget->objectName()));
    }
}

// The rule the rows pin down: a run of blanks that holds a line break becomes one space, a run
// without a break stays as it is, and blanks at both ends go. So "a", two spaces, a tab, CR LF,
// two spaces, "b" comes out as "a b".
void KeyboardAndReadersTest::brokenCaptionsAreReadAsOneLine_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("one line") << QStringLiteral("Options") << QStringLiteral("Options");
    QTest::newRow("break and indent")
        << QStringLiteral("Cacher dans\r     la barre") << QStringLiteral("Cacher dans la barre");
    QTest::newRow("line feed") << QStringLiteral("a\nb") << QStringLiteral("a b");
    QTest::newRow("blanks on both sides")
        << QStringLiteral("a  \t\r\n  b") << QStringLiteral("a b");
    // A letter stands between the two breaks, so they are two runs and give two spaces.
    QTest::newRow("each break apart") << QStringLiteral("a\rb\nc") << QStringLiteral("a b c");
    QTest::newRow("runs without a break stay")
        << QStringLiteral("a  b\tc") << QStringLiteral("a  b\tc");
    QTest::newRow("form feed and vertical tab are blanks")
        << QStringLiteral("a\v\n\fb") << QStringLiteral("a b");
    // The no-break space does not count as a blank: the break after it becomes a space of its own,
    // and both remain.
    QTest::newRow("no-break space is kept")
        << QStringLiteral("a\u00a0\rb") << QStringLiteral("a\u00a0 b");
    QTest::newRow("breaks at the ends") << QStringLiteral("\r\n a \n") << QStringLiteral("a");
    // Qt holds a null string equal to an empty one, so either result passes.
    QTest::newRow("nothing") << QString() << QString();
}

// Calls the function directly, so this test needs no window and no harness.
void KeyboardAndReadersTest::brokenCaptionsAreReadAsOneLine() {
    QFETCH(QString, shown);
    QFETCH(QString, spoken);
    QCOMPARE(SpokenText(shown), spoken);
}

// Reads pixels from pictures of the radio groups: first the background colour, which must match to
// the exact value, then the middle of the indicator for a chosen and an unchosen entry.
void KeyboardAndReadersTest::chosenReminderShowsAClearDotOnTheExactColours() {
    Harness h;
    StartFocused(h);
    h.Find<QToolButton>(QStringLiteral("BtConfiguration"))->click();
    auto* reminder = h.Find<TRadioGroup>(QStringLiteral("RadioGroup1"));
    // Entries count from 0, so this chooses the third. The page was opened just before so that the
    // mouse press can land on it.
    QTest::mouseClick(reminder->Button(2), Qt::LeftButton);
    struct Group {
        TRadioGroup* group;
        QColor colour;
    };
    h.Find<QToolButton>(QStringLiteral("SbtOptions"))->click();
    const Group groups[] = {
        {reminder, QColor(0, 128, 128)},
        {h.Find<TRadioGroup>(QStringLiteral("RadioGroup2")), QColor(255, 255, 220)},
    };
    for (const Group& g : groups) {
        // The reminder group's page is no longer the open one by now; grab() draws a widget that
        // is not on screen too.
        const QImage image = g.group->grab().toImage();
        // A row across the group below its entries: the group's colour, exactly.
        const int y = g.group->height() - 6;
        // Four pixels are left out at each side, so a group 200 wide is read from 4 to 195 and its
        // edges do not count.
        for (int x = 4; x < g.group->width() - 4; ++x) {
            QCOMPARE(QColor(image.pixel(x, y)), g.colour);
        }
    }
    // The chosen entry's circle holds a dark dot on its white.
    QRadioButton* chosen = reminder->Button(2);
    const QImage image = chosen->grab().toImage();
    QStyleOptionButton option;
    // Copies the button's size and state into the option, so the style computes the circle's place
    // as it would for this very button.
    option.initFrom(chosen);
    const QRect circle =
        chosen->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, chosen);
    const QColor centre(image.pixel(circle.center()));
    // Lightness runs from 0 to 255. Below 100 is the dot; the same point in the entry that is not
    // chosen must be above 200, which is the white of an empty circle.
    QVERIFY2(centre.lightness() < 100, qPrintable(centre.name()));
    // The circle's place is relative to its own button, so it is used again here; that relies on
    // both entries being laid out alike.
    const QImage other = reminder->Button(3)->grab().toImage();
    QVERIFY(QColor(other.pixel(circle.center())).lightness() > 200);
}

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// meta-object code, necessary because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(KeyboardAndReadersTest)
#include "KeyboardAndReadersTest.moc"
