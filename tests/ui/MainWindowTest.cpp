// The main window on fake desktop services: start-up order, note pages, erasing, the
// due-notes panel, the tray icon and closing.
#include "Harness.h"

#include "app/StopSave.h"
#include "dateedit/DateButton.h"
#include "dateedit/EzDateEdit.h"
#include "ui/DueList.h"
#include "ui/WindowAccessibility.h"
#include "ui/text/NoteTextEdit.h"
#include "ui/text/TextAreaLines.h"
#include "ui/text/TitleEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <QtTest>
#include <algorithm>

using namespace veltrac;
using namespace veltrac::test;

namespace {

// Types any text, one key event a character (Qt Test's own typing knows ASCII only).
void Type(QWidget* widget, const QString& text) {
    // Both events carry key code 0, so the character reaches the widget only as the event's text.
    // sendEvent returns once the widget has handled the event, so callers can check the result at
    // once. The loop walks UTF-16 units: a character beyond the basic plane would arrive as two
    // halves, which is why the emoji cases below go through the clipboard.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
        QCoreApplication::sendEvent(widget, &release);
    }
}

// Notes are numbered from 1 and tabs from 0. Only an exact red counts: a tab whose text colour was
// never set, or a number out of range, gives an invalid colour and reads as not highlighted.
bool Highlighted(const QTabWidget* tabs, int note) {
    return tabs->tabBar()->tabTextColor(note - 1) == QColor(Qt::red);
}

}  // namespace

// Qt Test runs the private slots in the order declared and feeds each test from the slot of the
// same name ending in _data, once per row. Every test builds its own Harness, so files, clock,
// answers and journal start afresh and no test relies on an earlier one.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void startUpOrder_data();
    void startUpOrder();
    void tabCaptionsFollowTitles();
    void titleAndTextRefuseWhatTheFilesCannotHold();
    void eraseOneNote_data();
    void eraseOneNote();
    void eraseAllNotes();
    void dueListRowsAndColours();
    void dueListShowsTheWidestTitleWhole();
    void doubleClickOpensTheRowsNote();
    void closeSavesBothFiles();
    void closeKeepsTheWindowWhenSavingFails();
    void closeAnywayKeepsACopyAndSaysWhere();
    void notesTheReaderDroppedAreKeptByTheFirstSave();
    void bufferPageHoldsTheLinesReadThenTheLinesSaved();
    void notesOptionsApplyAfterANotesReadFailure();
    void unreadableSettingsAreReportedOnceAndKept_data();
    void unreadableSettingsAreReportedOnceAndKept();
    void stopSavesOrKeepsACopy();
    void sessionCheckpointLeavesTheWindowAsItWas();
    void linesAreSavedAsDisplayed();
    void bookHandedOutHoldsTheLinesShownNow();
    void hideToTrayAndComeBack_data();
    void hideToTrayAndComeBack();
    void hideFollowsTheNotificationArea();
    void comeUpFromEveryState_data();
    void comeUpFromEveryState();
    void maximisingIsUndone();
    void validationWarnsAboutAPastDateAfterSaving();
    void validationUsesTheDatePickedInTheReferenceField();
    void typedDueDatesTakeTheWindowsTodayAndErrorDisplay();
    void screenReadersSeeWindowsAndUntitledPrintEntries();
    void screenReadersFindTheOpenCalendarAmongTheWindows();
};

// Each row gives the files found at start and the exact journal expected, so a call added, dropped
// or moved in the start-up sequence fails the row.
void MainWindowTest::startUpOrder_data() {
    QTest::addColumn<bool>("notesFile");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QStringList>("journal");  // "%1" is the data folder
    QTest::addColumn<bool>("splashVisible");
    QTest::addColumn<bool>("panelVisible");

    // The journal of a start with nothing due: the icon goes in first, pending events are then
    // processed, and the wait comes last. The splash is hidden by the time Start returns.
    const QStringList none = {kTray, QStringLiteral("ProcessEvents"), QStringLiteral("Wait:3500")};
    QTest::newRow("nothing due") << true << Settings() << none << false << false;
    QTest::newRow("no notes file: reported, then everything else")
        << false << Settings()
        << QStringList{QStringLiteral("Error:Impossible d'ouvrir le fichier %1/Notes.not"), kTray,
                       QStringLiteral("ProcessEvents"), QStringLiteral("Wait:3500")}
        << false << false;
    // Told with its note and what to do, in place of the normalisation's bare message.
    QTest::newRow("invalid date: reported, icon installed, check still run")
        << true << Settings({{3, QStringLiteral("31/02/2003")}})
        << QStringList{QStringLiteral("Error:L'échéance « 31/02/2003 » de la note 3 n'est pas une "
                                      "date que Veltrac sache lire (il les écrit ainsi : "
                                      "10/03/2003). Indiquez-la de nouveau sur la page de la "
                                      "note, puis validez : d'ici là, Veltrac ne peut signaler "
                                      "aucune note à échéance."),
                       kTray, QStringLiteral("Error:'31/02/2003' n'est pas une date correcte")}
        << true << true;
    // The due date is one day after the clock's 10/03/2003, so the check finds it. The message and
    // its sound then take the place of the wait, and the panel opens.
    QTest::newRow("note 2 due") << true
                                << Settings({{2, QStringLiteral("11/03/2003")}},
                                            {{2, QStringLiteral("Dentiste")}})
                                << QStringList{kTray, QStringLiteral("ProcessEvents"), kDueMessage,
                                               kSound}
                                << false << true;
}

void MainWindowTest::startUpOrder() {
    QFETCH(bool, notesFile);
    QFETCH(QStringList, settings);
    QFETCH(QStringList, journal);
    QFETCH(bool, splashVisible);
    QFETCH(bool, panelVisible);

    // The files are written before Start because the window reads them there. The temporary
    // folder's name is known only once the harness exists, so the journal's markers are filled in
    // afterwards.
    Harness h;
    if (notesFile) {
        h.WriteFile(QStringLiteral("Notes.not"), {QStringLiteral("N1!un")});
    }
    h.WriteFile(QStringLiteral("Veltrac.ini"), settings);
    h.Start();

    for (QString& entry : journal) {
        // replace leaves an entry without the marker as it is, where arg would print a warning for
        // it.
        entry.replace(QStringLiteral("%1"), h.dir.path());
    }
    QCOMPARE(ToQt(h.journal), journal);
    QVERIFY(h.form->isVisible());
    // In the invalid-date row the journal ends at the check's error, with no wait after it, and
    // the splash is expected to be still on screen together with the panel.
    QCOMPARE(h.splash->isVisible(), splashVisible);
    QCOMPARE(h.Find<QWidget>(QStringLiteral("PanListe"))->isVisible(), panelVisible);
    // Checked for every row: neither a missing notes file nor a bad date may stop the icon from
    // being installed.
    QVERIFY(h.tray.IsInstalled());
    QCOMPARE(h.Find<QLineEdit>(QStringLiteral("Datejour"))->text(), QStringLiteral("10/03/2003"));
}

void MainWindowTest::tabCaptionsFollowTitles() {
    Harness h;
    h.WriteFile(QStringLiteral("Notes.not"), {});
    h.WriteFile(QStringLiteral("Veltrac.ini"),
                Settings({}, {{3, QStringLiteral("Courses")},
                              {5, QStringLiteral("Une vingtaine de car")}}));
    h.Start();
    auto* tabs = h.Find<QTabWidget>(QStringLiteral("PageControl1"));

    // Read at start; an empty stored title leaves the first caption; a long one stays whole.
    QCOMPARE(tabs->tabText(2), QStringLiteral("Courses"));
    // Tab 3 belongs to note 4, which has no stored title.
    QCOMPARE(tabs->tabText(3), QStringLiteral("Note4"));
    QCOMPARE(tabs->tabText(4), QStringLiteral("Une vingtaine de car"));

    // Typed.
    auto* titre2 = h.Find<QLineEdit>(QStringLiteral("Titre2"));
    // Page 2 is brought to the front first, because a field on a hidden page cannot take the
    // focus.
    tabs->setCurrentIndex(1);
    titre2->setFocus();
    QTest::keyClicks(titre2, QStringLiteral("Garage"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Garage"));
    titre2->clear();
    // Once the user edits a title the caption follows it even to nothing. This differs from the
    // start, where an empty stored title leaves "Note4" in place.
    QCOMPARE(tabs->tabText(1), QString());

    // Set by an erase.
    h.Find<QPlainTextEdit>(QStringLiteral("Memo3"))->setPlainText(QStringLiteral("lait"));
    // The answer must be queued before the click, since the click runs the whole erase, question
    // included, before it returns. The text put in the memo is needed too: erasing a note without
    // text is refused.
    h.dialogs.answers = {true};
    h.Find<QToolButton>(QStringLiteral("SbtsupN3"))->click();
    QCOMPARE(tabs->tabText(2), QStringLiteral("Note3"));
}

void MainWindowTest::titleAndTextRefuseWhatTheFilesCannotHold() {
    Harness h;
    // Untitled notes: a notes file and no settings (an empty folder would be a first start).
    h.WriteFile(QStringLiteral("Notes.not"), {});
    // Title 1 is therefore empty when the typing begins, and the thirteen letters meet the limit
    // at the thirteenth.
    h.Start();
    auto* titre = h.Find<QLineEdit>(QStringLiteral("Titre1"));
    titre->setFocus();
    QTest::keyClicks(titre, QStringLiteral("abcdefghijklm"));
    QCOMPARE(titre->text(), QStringLiteral("abcdefghijkl"));  // the thirteenth is refused
    titre->clear();
    // The files hold one byte a character, which covers é and ü but not the check mark. Three
    // characters are typed and two remain, so a refused character must not stop those after it.
    Type(titre, QStringLiteral("é\u2713ü"));
    QCOMPARE(titre->text(), QStringLiteral("éü"));

    // A program-set title longer than the limit stays whole and can be shortened.
    titre->setText(QStringLiteral("Une vingtaine de car"));
    // The title has 20 characters, well over the limit of 12. Backspace brings it to 19, which
    // must be allowed although 19 is still too long; the "xy" typed next would lengthen it and is
    // refused.
    QTest::keyClick(titre, Qt::Key_End);
    QTest::keyClick(titre, Qt::Key_Backspace);
    QCOMPARE(titre->text(), QStringLiteral("Une vingtaine de ca"));
    QTest::keyClicks(titre, QStringLiteral("xy"));
    QCOMPARE(titre->text(), QStringLiteral("Une vingtaine de ca"));

    auto* memo = h.Find<QPlainTextEdit>(QStringLiteral("Memo1"));
    memo->setFocus();
    // The euro sign has a place in the files' encoding and stays, while the Greek letter is
    // dropped: five characters typed, four kept.
    Type(memo, QStringLiteral("€ \u03b1ok"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("€ ok"));
    QGuiApplication::clipboard()->setText(QStringLiteral("\u2713 collé \U0001F600!"));
    // Pasting takes another path than typing and needs the same filter. The emoji is two UTF-16
    // units and both must go, which leaves " collé !" to be added after "€ ok".
    memo->paste();
    QCOMPARE(memo->toPlainText(), QStringLiteral("€ ok collé !"));

    // The date fields too: their text goes into the settings file.
    for (const QString& name : {QStringLiteral("DatN1"), QStringLiteral("Datejour")}) {
        auto* date = h.Find<TEzDateEdit>(name);
        // Datejour is read-only in the window, so it is opened here for typing and pasting; a
        // read-only field would ignore both.
        date->setReadOnly(false);
        date->clear();
        Type(date, QStringLiteral("1\u2713/0\u03b15"));
        // The filter judges characters, not dates: "1/05" is incomplete and is still accepted
        // while it is being typed.
        QCOMPARE(date->text(), QStringLiteral("1/05"));
        QGuiApplication::clipboard()->setText(QStringLiteral("/\U0001F600\u20ac2003"));
        date->paste();
        // The euro sign makes no sense in a date but can be written to the settings file, so it
        // passes. Only the emoji is taken out of the pasted text.
        QCOMPARE(date->text(), QStringLiteral("1/05/€2003"));
        // The cursor must follow the filtered text, not the clipboard's. The clipboard held 8
        // units and 6 were kept, so after "1/05" the cursor stands at 10, not 12.
        QCOMPARE(date->cursorPosition(), date->text().size());
    }
}

// The answer column is the reply queued for the confirmation; a row that is refused before the
// question never uses it.
void MainWindowTest::eraseOneNote_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("journal");
    QTest::addColumn<bool>("erased");

    // The refusal is a plain message, so its journal entry begins with "Message:" and no question
    // is asked.
    const QString refused =
        QStringLiteral("Message:Operation Impossible, Aucune note n'est inscrite");
    const QString confirm = QStringLiteral(
        "Confirm:Etes-vous sur de vouloir EFFACER la note ? \r    Vos données seront SUPPRIMEES "
        "!! ");
    // A yes is queued here on purpose: the note must stay as it is because the question never
    // comes, not because it was declined.
    QTest::newRow("no text: refused") << QString() << true << QStringList{refused} << false;
    QTest::newRow("declined") << QStringLiteral("lait\n") << false << QStringList{confirm} << false;
    QTest::newRow("confirmed") << QStringLiteral("lait\n") << true << QStringList{confirm} << true;
    // The refusal depends on the memo being empty, not on its having visible characters. A lone
    // newline is therefore enough for the question to be asked and the note erased.
    QTest::newRow("one empty line is a text")
        << QStringLiteral("\n") << true << QStringList{confirm} << true;
}

void MainWindowTest::eraseOneNote() {
    QFETCH(QString, text);
    QFETCH(bool, answer);
    QFETCH(QStringList, journal);
    QFETCH(bool, erased);

    Harness h;
    h.WriteFile(QStringLiteral("Notes.not"), {});
    h.WriteFile(QStringLiteral("Veltrac.ini"),
                Settings({{3, QStringLiteral("11/03/2003")}}, {{3, QStringLiteral("Courses")}}));
    h.Start();
    auto* tabs = h.Find<QTabWidget>(QStringLiteral("PageControl1"));
    // The date is one day ahead of the clock, so the check at start has already turned the tab
    // red. The last part of the test depends on this.
    QVERIFY(Highlighted(tabs, 3));
    auto* memo = h.Find<QPlainTextEdit>(QStringLiteral("Memo3"));
    memo->setPlainText(text);
    // Clearing here drops the start-up entries, so the comparison below covers the click alone.
    h.journal.clear();
    h.dialogs.answers = {answer};

    h.Find<QToolButton>(QStringLiteral("SbtsupN3"))->click();

    QCOMPARE(ToQt(h.journal), journal);
    QCOMPARE(memo->toPlainText(), erased ? QString() : text);
    QCOMPARE(h.Find<QLineEdit>(QStringLiteral("Titre3"))->text(),
             erased ? QStringLiteral("Note3") : QStringLiteral("Courses"));
    // An erased note is given a date one month after the window's today: 10/03/2003 becomes
    // 10/04/2003.
    QCOMPARE(h.Find<QLineEdit>(QStringLiteral("DatN3"))->text(),
             erased ? QStringLiteral("10/04/2003") : QStringLiteral("11/03/2003"));
    // The book is checked besides the field, since saving and the due check work from the book.
    // Both must move together.
    QCOMPARE(h.form->Book().Note(3).Echeance,
             erased ? std::string("10/04/2003") : std::string("11/03/2003"));
    // The highlight stays as it was until the next check, even though the date moved on.
    QVERIFY(Highlighted(tabs, 3));
    QCOMPARE(h.ReadFile(QStringLiteral("Notes.not")), QStringList());  // nothing is saved
}

void MainWindowTest::eraseAllNotes() {
    Harness h;
    h.WriteFile(QStringLiteral("Notes.not"),
                {QStringLiteral("N2!deux"), QStringLiteral("N7!sept")});
    h.WriteFile(QStringLiteral("Veltrac.ini"),
                Settings({}, {{2, QStringLiteral("B")}, {7, QStringLiteral("G")}}));
    h.Start();
    auto* tabs = h.Find<QTabWidget>(QStringLiteral("PageControl1"));

    // The declined erase comes first on the same window, so the confirmed one that follows starts
    // from notes known to be intact.
    h.dialogs.answers = {false};
    h.Find<QPushButton>(QStringLiteral("SbtEffacernotes"))->click();
    QCOMPARE(tabs->tabText(1), QStringLiteral("B"));
    // A line read from the file is shown with a newline after it, so the single stored line
    // "N2!deux" appears as "deux\n".
    QCOMPARE(h.Find<QPlainTextEdit>(QStringLiteral("Memo2"))->toPlainText(),
             QStringLiteral("deux\n"));

    h.journal.clear();
    h.dialogs.answers = {true};
    h.Find<QPushButton>(QStringLiteral("SbtEffacernotes"))->click();
    QCOMPARE(ToQt(h.journal),
             QStringList{QStringLiteral(
                 "Confirm:Etes-vous sur de vouloir EFFACER toutes les notes ? \r Vos "
                 "données seront SUPPRIMEES définitivement !! ")});
    auto* choice = h.Find<QWidget>(QStringLiteral("RadioGroup2"));
    // The loop covers all seven notes, including the five that had neither text nor title. Erasing
    // everything does not skip or refuse empty notes as erasing a single one does.
    for (int k = 1; k <= 7; ++k) {
        QCOMPARE(tabs->tabText(k - 1), QStringLiteral("Note%1").arg(k));
        QCOMPARE(h.Find<QPlainTextEdit>(QStringLiteral("Memo%1").arg(k))->toPlainText(), QString());
        QCOMPARE(h.Find<QLineEdit>(QStringLiteral("DatN%1").arg(k))->text(),
                 QStringLiteral("10/04/2003"));
        // The print choices count from 0, so note k has entry k - 1. Their captions follow the
        // titles and must go back to the default along with the tabs.
        QCOMPARE(choice->findChild<QAbstractButton*>(QStringLiteral("RadioGroup2_%1").arg(k - 1))
                     ->text(),
                 QStringLiteral("Note%1").arg(k));
    }
    // Entry 7 stands for all the notes together and belongs to no single one, so resetting the
    // titles must leave its caption alone.
    QCOMPARE(choice->findChild<QAbstractButton*>(QStringLiteral("RadioGroup2_7"))->text(),
             QStringLiteral("Toutes les Notes"));
}

void MainWindowTest::dueListRowsAndColours() {
    Harness h;
    h.WriteFile(QStringLiteral("Notes.not"), {});
    h.WriteFile(QStringLiteral("Veltrac.ini"),
                Settings({{1, QStringLiteral("10/03/2003")}, {4, QStringLiteral("01/01/2003")}},
                         {{1, QStringLiteral("Impôts")},
                          {2, QStringLiteral("Pas due")},
                          {4, QStringLiteral("Loyer")}}));
    // Note 1 falls due today and note 4 is long past; both count as due. Note 2 has a title but no
    // due date, so its title must not reach the list.
    h.Start();
    auto* list = h.Find<TDueList>(QStringLiteral("ListBox1"));
    // The list keeps one row per note whether due or not, with blank text for the others. The
    // row's position is what tells which note it stands for.
    QCOMPARE(list->count(), 7);
    const QStringList rows = {
        QStringLiteral("Impôts"), {}, {}, QStringLiteral("Loyer"), {}, {}, {}};
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(list->item(i)->text(), rows[i]);
    }

    // Row 3 is note 4. It is selected before the picture is taken because the selection changes
    // how the row is drawn.
    list->setCurrentRow(3);
    // The colours are read from a picture of the list because the rows are painted, and the item
    // text says nothing about them. The positions used below are widget coordinates, so they hold
    // at a device pixel ratio of 1.
    const QImage image = list->viewport()->grab().toImage();
    const QColor lime(0, 255, 0);
    const QColor tip(255, 255, 220);
    // Counts strongly red pixels in one row, leaving a margin of 2 at its top, bottom and right
    // and starting at 30 to pass the left edge. The loose limits admit smoothed letter edges,
    // while both backgrounds fail them: lime has no red and the pale one has 255 of green.
    auto redPixels = [&](int row) {
        int count = 0;
        for (int y = row * TDueList::kRowHeight + 2; y < (row + 1) * TDueList::kRowHeight - 2;
             ++y) {
            for (int x = 30; x < image.width() - 2; ++x) {
                const QColor c = image.pixelColor(x, y);
                // The condition is a bool, so each matching pixel adds 1 and any other adds 0.
                count += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        }
        return count;
    };
    for (int i = 0; i < 7; ++i) {
        // The sample is taken at the left, 12 pixels below the row's top and clear of the area
        // searched for the title. Rows 0, 2, 4 and 6 are lime and the odd ones pale; the selected
        // row 3 keeps its pale background.
        QCOMPARE(image.pixelColor(3, i * TDueList::kRowHeight + 12), i % 2 == 0 ? lime : tip);
    }
    QVERIFY(redPixels(3) > 0);  // the selected row's title is red
    QCOMPARE(redPixels(0), 0);  // the others keep the window-text colour
}

// A title of twelve of the widest letters fits its row, and the heading fits its label: the
// faces standing in for the list's and the heading's show them whole.
void MainWindowTest::dueListShowsTheWidestTitleWhole() {
    Harness h;
    h.WriteFile(QStringLiteral("Notes.not"), {});
    // Twelve characters is as long as a typed title can get, and W is among the widest letters, so
    // a title that fits here leaves room for ordinary ones.
    const QString widest = QStringLiteral("WWWWWWWWWWWW");
    h.WriteFile(QStringLiteral("Veltrac.ini"),
                Settings({{1, QStringLiteral("10/03/2003")}}, {{1, widest}}));
    h.Start();
    auto* list = h.Find<TDueList>(QStringLiteral("ListBox1"));
    QCOMPARE(list->item(0)->text(), widest);

    const QImage image = list->viewport()->grab().toImage();
    // Stays at -1 if no dark pixel is found, which the first check after the loop turns into a
    // failure.
    int rightmostInk = -1;
    for (int y = 2; y < TDueList::kRowHeight - 2; ++y) {
        for (int x = 30; x < image.width(); ++x) {
            // Row 0 has a lime background, whose grey value is 255 * 16 / 32, about 127. The limit
            // of 100 lies below that, so the background is not taken for ink while dark letters
            // are.
            if (qGray(image.pixel(x, y)) < 100) {
                rightmostInk = std::max(rightmostInk, x);
            }
        }
    }
    // Proves that something was drawn at all. Without it an empty row would pass the next check,
    // as -1 is also less than the width.
    QVERIFY(rightmostInk > 30);
    // Ink in the last two columns would mean that the title runs to the edge and may be cut there,
    // so the rightmost ink must stop short of them.
    QVERIFY2(rightmostInk < image.width() - 2,
             qPrintable(QStringLiteral("ink at %1 of %2").arg(rightmostInk).arg(image.width())));

    auto* heading = h.Find<QLabel>(QStringLiteral("StaticText3"));
    // The heading is measured in its own font instead of being searched for ink, as the label's
    // text and width are both at hand.
    QVERIFY(heading->fontMetrics().horizontalAdvance(heading->text()) <= heading->width());
}

void MainWindowTest::doubleClickOpensTheRowsNote() {
    Harness h;
    h.WriteFile(QStringLiteral("Notes.not"), {});
    h.WriteFile(QStringLiteral("Veltrac.ini"), Settings({{1, QStringLiteral("10/03/2003")}}));
    h.Start();
    auto* list = h.Find<TDueList>(QStringLiteral("ListBox1"));
    auto* panel = h.Find<QWidget>(QStringLiteral("PanListe"));
    QVERIFY(panel->isVisible());

    // Row 3 is empty (note 3 is not due): it still opens note 3.
    const QPoint row3(40, 2 * TDueList::kRowHeight + 10);
    // A real double click starts with a full single click, which also selects the row, so both are
    // sent. They go to the viewport because that is the widget in an item view that receives the
    // mouse.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row3);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row3);
    // Rows and pages both count from 0, so row 2 opens page 2, which is note 3. Opening it also
    // puts the panel away.
    QCOMPARE(h.Find<QTabWidget>(QStringLiteral("PageControl1"))->currentIndex(), 2);
    QVERIFY(!panel->isVisible());
}

void MainWindowTest::closeSavesBothFiles() {
    Harness h;
    h.WriteFile(QStringLiteral("Notes.not"), {QStringLiteral("N1!un")});
    h.WriteFile(QStringLiteral("Veltrac.ini"), Settings());
    h.Start();
    // Title and text are changed in the widgets only. The close has to collect them itself, since
    // nothing has been validated before it.
    h.Find<QLineEdit>(QStringLiteral("Titre2"))->setText(QStringLiteral("Garage"));
    h.Find<QPlainTextEdit>(QStringLiteral("Memo2"))
        ->setPlainText(QStringLiteral("vidange\n\npneus"));
    h.journal.clear();

    QVERIFY(h.form->close());

    // The empty line inside note 2 is stored as a bare "N2!" so that it survives the next reading.
    // Note 1, shown as "un" and a newline, comes back as one line: the final newline adds none.
    QCOMPARE(h.ReadFile(QStringLiteral("Notes.not")),
             (QStringList{QStringLiteral("N1!un"), QStringLiteral("N2!vidange"),
                          QStringLiteral("N2!"), QStringLiteral("N2!pneus")}));
    const QStringList settings = h.ReadFile(QStringLiteral("Veltrac.ini"));
    QVERIFY(settings.contains(QStringLiteral("Titre 2=Garage")));
    QVERIFY(settings.contains(QStringLiteral("Datejour=10/03/2003")));
    // Removing the icon is the only desktop call of a successful close: no due check, message or
    // wait runs on the way out.
    QCOMPARE(ToQt(h.journal), QStringList{QStringLiteral("TrayRemove")});
}

void MainWindowTest::closeKeepsTheWindowWhenSavingFails() {
    Harness h;
    h.WriteFile(QStringLiteral("Veltrac.ini"), Settings());
    QDir(h.dir.path()).mkdir(QStringLiteral("Notes.not"));  // cannot be replaced by a file
    h.Start();
    // The start has already reported that the notes could not be read. That entry is dropped so
    // that only the close's own remain.
    h.journal.clear();

    // A failed save makes the window refuse the close at once. The error and the question come
    // later from the event loop, which is why the journal is awaited and not compared directly.
    QVERIFY(!h.form->close());

    // The error comes once the close is over, then the question; "&Non" keeps the window.
    QTRY_COMPARE(
        ToQt(h.journal),
        (QStringList{
            QStringLiteral("Error:Impossible de créer le fichier %1/Notes.not").arg(h.dir.path()),
            CloseAnywayQuestion(h)}));
    QVERIFY(h.form->isVisible());
    QVERIFY(h.tray.IsInstalled());
    // The two files are treated as a pair: when the notes cannot be written, the settings are not
    // replaced either, so the folder never ends up with new titles beside old notes.
    QCOMPARE(h.ReadFile(QStringLiteral("Veltrac.ini")), Settings());  // not touched either
    // Keeping the window means that the notes are still in it, so no recovery folder is made.
    QVERIFY(QDir(h.recovery.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

void MainWindowTest::closeAnywayKeepsACopyAndSaysWhere() {
    Harness h;
    h.WriteFile(QStringLiteral("Veltrac.ini"), Settings());
    QDir(h.dir.path()).mkdir(QStringLiteral("Notes.not"));  // cannot be replaced by a file
    h.Start();
    h.Find<QPlainTextEdit>(QStringLiteral("Memo3"))->setPlainText(QStringLiteral("appeler"));
    h.Find<QLineEdit>(QStringLiteral("Titre3"))->setText(QStringLiteral("Garage"));
    h.journal.clear();
    h.dialogs.answers = {true};
    bool closed = false;
    // The signal tells that the window has really closed. The return value of close cannot,
    // because that first request is refused even when the user goes on to accept the loss.
    QObject::connect(h.form.get(), &TForm1::Closed, [&closed] { closed = true; });

    // Refused although a yes is queued: the question has not been asked yet. The closing follows
    // from the answer, once the event loop runs.
    QVERIFY(!h.form->close());

    QTRY_VERIFY(closed);
    const QStringList copies = QDir(h.recovery.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Exactly one folder must appear, however many steps the failed save and the close go through.
    QCOMPARE(copies.size(), 1);
    const QString copy = QDir(h.recovery.path()).filePath(copies[0]);
    QCOMPARE(
        ToQt(h.journal),
        (QStringList{
            QStringLiteral("Error:Impossible de créer le fichier %1/Notes.not").arg(h.dir.path()),
            CloseAnywayQuestion(h),
            QStringLiteral("Message:Vos notes et vos réglages ont été gardés dans le dossier :\r") +
                copy,
            QStringLiteral("TrayRemove")}));
    QFile notes(QDir(copy).filePath(QStringLiteral("Notes.not")));
    QVERIFY(notes.open(QIODevice::ReadOnly));
    // The copy uses the same format as the data file, with CRLF line ends, and holds the text as
    // it was in the window at the close.
    QCOMPARE(notes.readAll(), QByteArray("N3!appeler\r\n"));
    QFile settings(QDir(copy).filePath(QStringLiteral("Veltrac.ini")));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    // The copied settings carry the title set in the window, whereas the settings file in the data
    // folder still has the old one.
    QVERIFY(settings.readAll().contains("Titre 3=Garage"));
    QCOMPARE(h.ReadFile(QStringLiteral("Veltrac.ini")), Settings());  // the data files as they were
    // The next start tells of it again.
    QCOMPARE(h.files.CopiesToTell().size(), 1u);
}

void MainWindowTest::notesTheReaderDroppedAreKeptByTheFirstSave() {
    Harness h;
    // Of these three lines only the first belongs to a note: the second has no note prefix, and
    // the third names a note 9 where there are seven. The mixed line ends are deliberate, as they
    // show whether the copy is made byte for byte.
    const QByteArray asRead("N1!un\r\n\xff\xfe illisible\r\nN9!neuf\n");
    {
        // Written as raw bytes, since the second line is not text that could be passed on as a
        // string. The inner block closes the file, and so flushes it, before the window reads it.
        QFile file(h.Path(QStringLiteral("Notes.not")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(asRead);
    }
    // A backup that already exists must not prevent the new one. The first save is expected to
    // replace it, because the notes file about to be overwritten holds lines found nowhere else.
    h.WriteFile(QStringLiteral("Notes.not.bak"), {QStringLiteral("plus ancienne")});
    h.Start();
    const auto bak = [&h] {
        QFile file(h.Path(QStringLiteral("Notes.not.bak")));
        // A backup that cannot be opened reads as empty, so the comparison fails plainly.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    h.form->Saver().Save();
    // The backup equals the file as it was read, including the undecodable bytes and the lone LF,
    // and is not a rewritten version of it.
    QCOMPARE(bak(), asRead);
    QCOMPARE(h.ReadFile(QStringLiteral("Notes.not")), QStringList{QStringLiteral("N1!un")});

    // Only the first save: the file it now writes holds everything that was read.
    h.WriteFile(QStringLiteral("Notes.not.bak"), {QStringLiteral("gardée par l'utilisateur")});
    // The close saves a second time. The backup now holds something else, so finding it unchanged
    // proves that this save made none.
    QVERIFY(h.form->close());
    QCOMPARE(h.ReadFile(QStringLiteral("Notes.not.bak")),
             QStringList{QStringLiteral("gardée par l'utilisateur")});
}

void MainWindowTest::bufferPageHoldsTheLinesReadThenTheLinesSaved() {
    Harness h;
    // The second line has no note prefix, so it belongs to no note, yet it was in the file.
    h.WriteFile(QStringLiteral("Notes.not"), {QStringLiteral("N1!un"), QStringLiteral("perdue")});
    h.WriteFile(QStringLiteral("Veltrac.ini"), Settings());
    h.Start();
    auto* buffer = h.Find<QPlainTextEdit>(QStringLiteral("MemoMemoire"));
    // After reading, the page shows the file's lines as they stand, prefix and stray line
    // included, and not the notes made from them.
    QCOMPARE(buffer->toPlainText(), QStringLiteral("N1!un\nperdue"));

    h.Find<QPlainTextEdit>(QStringLiteral("Memo2"))->setPlainText(QStringLiteral("deux"));
    h.Find<QToolButton>(QStringLiteral("Btvalidation"))->click();
    // After a validation the page shows what was written. The stray line is gone because it never
    // entered a note, and note 2 appears with its prefix.
    QCOMPARE(buffer->toPlainText(), QStringLiteral("N1!un\nN2!deux"));
    QCOMPARE(h.ReadFile(QStringLiteral("Notes.not")),
             (QStringList{QStringLiteral("N1!un"), QStringLiteral("N2!deux")}));
}

void MainWindowTest::notesOptionsApplyAfterANotesReadFailure() {
    QStringList settings = Settings();
    // The colour is stored as a number with red in its lowest byte, so 255 means full red with no
    // green or blue, as the loop below expects.
    settings << QStringLiteral("[OPTIONS NOTES]") << QStringLiteral("Couleur du Fond=255")
             << QStringLiteral("Taille de la Police de caractéres=14");
    Harness h;
    h.WriteFile(QStringLiteral("Veltrac.ini"), settings);
    QDir(h.dir.path()).mkdir(QStringLiteral("Notes.not"));  // cannot be read
    h.Start();
    // Only the first entry is compared, to prove that the notes file did fail to open. What
    // matters is that the options are applied in spite of it.
    QCOMPARE(ToQt(h.journal).first(),
             QStringLiteral("Error:Impossible d'ouvrir le fichier %1/Notes.not").arg(h.dir.path()));
    for (int k = 1; k <= 7; ++k) {
        auto* memo = h.Find<QPlainTextEdit>(QStringLiteral("Memo%1").arg(k));
        QCOMPARE(memo->palette().color(QPalette::Base), QColor(Qt::red));
        QCOMPARE(memo->font().pointSize(), 14);
    }
}

void MainWindowTest::unreadableSettingsAreReportedOnceAndKept_data() {
    QTest::addColumn<bool>("notesFile");
    QTest::addColumn<QStringList>("reported");  // before the icon; "%1" is the data folder
    // The settings error comes last in both rows, and the test relies on that when it counts the
    // list's last entry.
    const QString settings = QStringLiteral("Error:Impossible d'ouvrir le fichier %1/Veltrac.ini");
    QTest::newRow("settings file alone") << true << QStringList{settings};
    QTest::newRow("notes file missing too")
        << false
        << QStringList{QStringLiteral("Error:Impossible d'ouvrir le fichier %1/Notes.not"),
                       settings};
}

void MainWindowTest::unreadableSettingsAreReportedOnceAndKept() {
    QFETCH(bool, notesFile);
    QFETCH(QStringList, reported);
    Harness h;
    for (QString& entry : reported) {
        // Every entry in these rows contains the marker, so arg can be used here.
        entry = entry.arg(h.dir.path());
    }
    if (notesFile) {
        h.WriteFile(QStringLiteral("Notes.not"), {QStringLiteral("N1!un")});
    }
    QDir(h.dir.path()).mkdir(QStringLiteral("Veltrac.ini"));  // there, and cannot be read
    h.Start();
    const QStringList atStart = ToQt(h.journal);
    // Takes one entry more than the errors, so the icon must come directly after them and in this
    // order: notes file first, then settings.
    QCOMPARE(atStart.mid(0, reported.size() + 1), reported + QStringList{kTray});
    // The count covers the whole start, so a later step that tries the settings again must stay
    // silent about them.
    QCOMPARE(atStart.count(reported.last()), 1);

    // While it still cannot be read, a save leaves it alone, and it is not reported again
    // (the close's error comes once the close is over).
    h.journal.clear();
    // The settings cannot be written while a folder bears their name, so the save fails and the
    // close is refused.
    QVERIFY(!h.form->close());
    QTRY_COMPARE(
        ToQt(h.journal),
        (QStringList{
            QStringLiteral("Error:Impossible d'écrire dans %1/Veltrac.ini").arg(h.dir.path()),
            CloseAnywayQuestion(h)}));

    // Readable at last: the close keeps it as it is then, and replaces it.
    QVERIFY(QDir(h.dir.path()).rmdir(QStringLiteral("Veltrac.ini")));
    // These settings appear after the start, so the window has never read them. They hold a title
    // that it does not know.
    const QStringList stored = Settings({}, {{3, QStringLiteral("Courses")}});
    h.WriteFile(QStringLiteral("Veltrac.ini"), stored);
    h.journal.clear();
    QVERIFY(h.form->close());
    // Replacing a file that was never read could destroy the user's settings, so the close first
    // sets it aside as it stands.
    QCOMPARE(h.ReadFile(QStringLiteral("Veltrac.ini.bak")), stored);
    // contains compares whole lines, so this asks for an empty title 3. The window writes its own
    // values and does not pick up "Courses" from the file that appeared late.
    QVERIFY(h.ReadFile(QStringLiteral("Veltrac.ini")).contains(QStringLiteral("Titre 3=")));
    QCOMPARE(ToQt(h.journal), QStringList{QStringLiteral("TrayRemove")});
}

void MainWindowTest::stopSavesOrKeepsACopy() {
    {
        // First case: the files can be written. The block ends this harness before the second one
        // is built.
        Harness h;
        h.WriteFile(QStringLiteral("Notes.not"), {QStringLiteral("N1!un")});
        h.Start();
        h.journal.clear();
        h.Find<QPlainTextEdit>(QStringLiteral("Memo2"))->setPlainText(QStringLiteral("deux"));
        // An empty path means that the save went through and no copy was needed.
        QCOMPARE(SaveOrKeepCopy(h.form->Saver(), h.files), std::filesystem::path());
        QCOMPARE(h.ReadFile(QStringLiteral("Notes.not")),
                 (QStringList{QStringLiteral("N1!un"), QStringLiteral("N2!deux")}));
        QCOMPARE(ToQt(h.journal), QStringList());  // nothing shown, nothing waited for
    }
    Harness h;
    h.WriteFile(QStringLiteral("Veltrac.ini"), Settings());
    QDir(h.dir.path()).mkdir(QStringLiteral("Notes.not"));  // cannot be replaced by a file
    h.Start();
    h.journal.clear();
    h.Find<QPlainTextEdit>(QStringLiteral("Memo2"))->setPlainText(QStringLiteral("tapé"));
    h.Find<QLineEdit>(QStringLiteral("Titre2"))->setText(QStringLiteral("Garage"));

    // Second case: the notes cannot be written, so the path returned is that of a folder holding
    // the copy.
    const std::filesystem::path copy = SaveOrKeepCopy(h.form->Saver(), h.files);

    QCOMPARE(QString::fromStdString(copy.parent_path().string()), h.recovery.path());
    QFile notes(QString::fromStdString((copy / "Notes.not").string()));
    QVERIFY(notes.open(QIODevice::ReadOnly));
    // The é is written as the single byte E9, and the text comes from the window, never having
    // been saved before.
    QCOMPARE(notes.readAll(), QByteArray("N2!tap\xe9\r\n"));
    QFile ini(QString::fromStdString((copy / "Veltrac.ini").string()));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(ini.readAll().contains("Titre 2=Garage\r\n"));
    QCOMPARE(ToQt(h.journal), QStringList());
    // The title "Garage" went into the copy only.
    QCOMPARE(h.ReadFile(QStringLiteral("Veltrac.ini")), Settings());  // left alone

    // The next start says where, once.
    TellRecoveryCopies(h.dialogs, h.files);
    // Called twice on purpose: the journal must hold a single message, so telling of a copy also
    // marks it as told.
    TellRecoveryCopies(h.dialogs, h.files);
    QCOMPARE(ToQt(h.journal),
             QStringList{QStringLiteral("Message:Veltrac n'a pas pu enregistrer vos notes lors de "
                                        "son dernier arrêt. Une copie de vos notes et de vos "
                                        "réglages a été gardée dans le dossier :\r%1")
                             .arg(QString::fromStdString(copy.string()))});
}

// What the program does at each checkpoint of the desktop session (commitDataRequest): the
// notes saved, or copied when they cannot be, and the window left as the user had it. It
// returns: the program goes on.
void MainWindowTest::sessionCheckpointLeavesTheWindowAsItWas() {
    Harness h;
    h.WriteFile(QStringLiteral("Veltrac.ini"), Settings());
    h.WriteFile(QStringLiteral("Notes.not"), {QStringLiteral("N1!un")});
    h.Start();
    auto* tabs = h.Find<QTabWidget>(QStringLiteral("PageControl1"));
    // Page, focus and typed text are set up as in the middle of the user's work, so that any
    // disturbance by the save shows up below.
    tabs->setCurrentIndex(2);
    auto* memo = h.Find<QPlainTextEdit>(QStringLiteral("Memo3"));
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("en cours"));
    h.journal.clear();

    // True covers both outcomes, saved or copied. The first call saves, and the second one further
    // down has to fall back on a copy.
    QVERIFY(SaveOrKeepCopyInRecovery(h.form->Saver(), h.files));
    QCOMPARE(h.ReadFile(QStringLiteral("Notes.not")),
             (QStringList{QStringLiteral("N1!un"), QStringLiteral("N3!en cours")}));
    QCOMPARE(ToQt(h.journal), QStringList());  // no box, no check
    QVERIFY(h.form->isVisible());
    QCOMPARE(tabs->currentIndex(), 2);
    // Moving the focus could interrupt typing or set off a date field's check, so it has to stay
    // in the memo.
    QCOMPARE(h.form->focusWidget(), memo);
    QCOMPARE(memo->toPlainText(), QStringLiteral("en cours"));

    // Files that cannot be written: a copy, and the program still goes on.
    QFile::remove(h.Path(QStringLiteral("Notes.not")));
    // The notes file was written by the first checkpoint. A folder now takes its place, so the
    // next save cannot replace it.
    QDir(h.dir.path()).mkdir(QStringLiteral("Notes.not"));
    QTest::keyClicks(memo, QStringLiteral(" encore"));
    QVERIFY(SaveOrKeepCopyInRecovery(h.form->Saver(), h.files));
    QStringList copies = QDir(h.recovery.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // An entry named "draft" may lie beside the copies and is not one of them; removing a name
    // that is not in the list does nothing.
    copies.removeAll(QStringLiteral("draft"));
    QCOMPARE(copies.size(), 1);
    QFile copied(h.recovery.filePath(copies.first() + QStringLiteral("/Notes.not")));
    QVERIFY(copied.open(QIODevice::ReadOnly));
    // The copy contains what was typed since the last good save as well as what that save had
    // already stored.
    QCOMPARE(copied.readAll(), QByteArray("N1!un\r\nN3!en cours encore\r\n"));
    QVERIFY(h.form->isVisible());
    QCOMPARE(ToQt(h.journal), QStringList());
}

void MainWindowTest::linesAreSavedAsDisplayed() {
    Harness h;
    h.WriteFile(QStringLiteral("Notes.not"), {});
    h.Start();
    auto* memo = h.Find<QPlainTextEdit>(QStringLiteral("Memo1"));
    QString paragraph;
    // Forty words in one paragraph are too long for a single displayed line, so the area has to
    // wrap them.
    for (int i = 0; i < 40; ++i) {
        paragraph += QStringLiteral("mot%1 ").arg(i);
    }
    memo->setPlainText(paragraph.trimmed() + QStringLiteral("\ncourte"));
    // Lets pending layout work finish, so that the line breaks read below are the final ones.
    QCoreApplication::processEvents();

    // What the area shows, line by line, from its own layout.
    QStringList shown;
    for (QTextBlock block = memo->document()->firstBlock(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            // One block can cover several displayed lines, so the expected text is cut by each
            // line's start and length within its block, each with the note's prefix.
            shown << QStringLiteral("N1!") + block.text().mid(layout->lineAt(i).textStart(),
                                                              layout->lineAt(i).textLength());
        }
    }
    // Guards the test itself. Without wrapping there would be 2 lines; more than 3 means that the
    // paragraph took at least three, as "courte" needs only one.
    QVERIFY(shown.size() > 3);
    QVERIFY(h.form->close());
    QCOMPARE(h.ReadFile(QStringLiteral("Notes.not")), shown);
}

void MainWindowTest::bookHandedOutHoldsTheLinesShownNow() {
    // A stop's recovery copy and the warning while hidden read the book without a save first.
    Harness h;
    h.WriteFile(QStringLiteral("Notes.not"), {QStringLiteral("N1!un"), QStringLiteral("N3!trois")});
    h.Start();
    auto* memo = h.Find<QPlainTextEdit>(QStringLiteral("Memo1"));
    memo->setPlainText(QStringLiteral("deux\n\nquatre"));
    // Book has to take in the memo's lines when asked, since no save has run. The empty middle
    // line is kept as an empty string.
    QCOMPARE(h.form->Book().Note(1).Lignes, (std::vector<std::string>{"deux", "", "quatre"}));
    h.Find<QPlainTextEdit>(QStringLiteral("Memo3"))->clear();
    // A cleared memo gives no lines at all, not one empty line, so the note counts as having no
    // text.
    QVERIFY(h.form->Book().Note(3).Lignes.empty());
    // Asking again gives the same three lines: they replace those taken before and are not added
    // to them.
    QCOMPARE(h.form->Book().Note(1).Lignes, (std::vector<std::string>{"deux", "", "quatre"}));
}

void MainWindowTest::hideToTrayAndComeBack_data() {
    QTest::addColumn<bool>("hostGone");
    QTest::newRow("left press on the icon") << false;
    // A panel that crashes while the window is hidden would leave no way back.
    QTest::newRow("notification area gone") << true;
}

void MainWindowTest::hideToTrayAndComeBack() {
    QFETCH(bool, hostGone);
    Harness h;
    h.WriteFile(QStringLiteral("Notes.not"), {});
    h.WriteFile(QStringLiteral("Veltrac.ini"),
                Settings({{5, QStringLiteral("12/03/2003")}}, {{5, QStringLiteral("RDV")}}));
    h.Start();
    h.Find<QToolButton>(QStringLiteral("SbtMinimiser"))->click();
    QVERIFY(!h.form->isVisible());
    QVERIFY(h.tray.IsInstalled());
    // Both ways back run through the same checks below, so the two rows differ only in this call
    // and in the request to the desktop.
    const auto comeBack = [&h, hostGone] {
        if (hostGone) {
            h.tray.LoseHost();
        } else {
            h.tray.PressLeftButton();
        }
    };

    // A day later: the check runs again before the window reappears.
    h.clock.Set(Day(2003, 3, 11));
    h.journal.clear();
    comeBack();
    QVERIFY(h.form->isVisible());
    // The press is the user's: the window comes up with the desktop's leave to take the keyboard.
    const QStringList bringUp = hostGone ? QStringList() : QStringList{QStringLiteral("BringUp:")};
    // The journal order shows that the window asks for the keyboard before the check runs. Nothing
    // follows the colon because this press brought no token. When the area disappears, no user
    // action lies behind the return and no request is made.
    QCOMPARE(ToQt(h.journal),
             (bringUp + QStringList{QStringLiteral("ProcessEvents"), kDueMessage, kSound}));
    QCOMPARE(h.Find<QLineEdit>(QStringLiteral("Datejour"))->text(), QStringLiteral("11/03/2003"));
    // The days left are counted from the new date: from 11/03 to 12/03 is 1.
    QCOMPARE(h.Find<QLineEdit>(QStringLiteral("Edit5"))->text(), QStringLiteral("1"));

    // While the window is up, the check does not run again.
    h.journal.clear();
    comeBack();
    // With the window already up, a press only brings it forward, and losing the area does nothing
    // that the journal would record.
    QCOMPARE(ToQt(h.journal), bringUp);
}

void MainWindowTest::maximisingIsUndone() {
    Harness h;
    h.Start();
    const QSize size = h.form->size();
    // Qt's own title bar on GNOME offers it, whatever the window's hints.
    h.form->setWindowState(Qt::WindowMaximized);
    // The window undoes the state in answer to an event, so the result is awaited. The old size
    // must come back too, not just the state.
    QTRY_VERIFY(!h.form->isMaximized());
    QCOMPARE(h.form->size(), size);
}

void MainWindowTest::comeUpFromEveryState_data() {
    QTest::addColumn<QString>("state");     // "hidden", "minimised" or "shown"
    QTest::addColumn<bool>("secondStart");  // else a left press on the icon
    // Three states by two ways of calling give six rows, each named after its combination.
    for (const char* state : {"hidden", "minimised", "shown"}) {
        for (const bool secondStart : {false, true}) {
            const QByteArray name =
                QByteArray(state) + (secondStart ? ", a second start" : ", the icon");
            QTest::newRow(name.constData()) << QString::fromLatin1(state) << secondStart;
        }
    }
}

void MainWindowTest::comeUpFromEveryState() {
    QFETCH(QString, state);
    QFETCH(bool, secondStart);
    Harness h;
    h.WriteFile(QStringLiteral("Notes.not"), {});
    h.WriteFile(QStringLiteral("Veltrac.ini"), Settings());
    h.Start();
    // The "shown" state needs no preparation, as the window is up after Start.
    if (state == QLatin1String("hidden")) {
        h.Find<QToolButton>(QStringLiteral("SbtMinimiser"))->click();
        QVERIFY(!h.form->isVisible());
    } else if (state == QLatin1String("minimised")) {
        // The desktop's task list or title bar offers it, whatever the window asks.
        h.form->setWindowState(Qt::WindowMinimized);
        QVERIFY(h.form->isMinimized());
    }
    h.journal.clear();
    if (secondStart) {
        // The same token is used for both ways, so one expected journal serves them.
        h.form->ComeUp(QStringLiteral("jeton-1"));
    } else {
        h.tray.PressLeftButton(QStringLiteral("jeton-1"));
    }
    QVERIFY(h.form->isVisible());
    QVERIFY(!h.form->isMinimized());
    // The launcher's or the host's token goes with the request; only a hidden window runs
    // the check again (no note is due here: the splash's wait).
    QStringList expected{QStringLiteral("BringUp:jeton-1")};
    // A minimised window was never hidden to the icon, so it is restored without a check; only
    // hiding makes the next return run one.
    if (state == QLatin1String("hidden")) {
        expected << QStringLiteral("ProcessEvents") << QStringLiteral("Wait:3500");
    }
    QCOMPARE(ToQt(h.journal), expected);
}

void MainWindowTest::hideFollowsTheNotificationArea() {
    Harness h;
    // Set before Start, so the program begins on a desktop that has nowhere to put the icon.
    h.tray.available = false;
    h.Start();
    h.journal.clear();
    auto* hide = h.Find<QToolButton>(QStringLiteral("SbtMinimiser"));
    hide->click();
    // The click is refused and explained. A window hidden without an icon could not be called
    // back.
    QVERIFY(h.form->isVisible());
    QCOMPARE(ToQt(h.journal),
             QStringList{QStringLiteral(
                 "Message:Veltrac ne peut pas se cacher : ce bureau n'a pas de zone de "
                 "notification, et la fenêtre ne pourrait plus être rappelée.")});

    // The panel starts after the program: from the moment it holds the icon, hiding works.
    h.tray.available = true;
    h.journal.clear();
    // The same button works without a restart, so the area's presence is judged at each click and
    // not remembered from the start.
    hide->click();
    QVERIFY(!h.form->isVisible());
    QCOMPARE(ToQt(h.journal), QStringList());
}

void MainWindowTest::validationWarnsAboutAPastDateAfterSaving() {
    Harness h;
    h.WriteFile(QStringLiteral("Notes.not"), {});
    h.WriteFile(QStringLiteral("Veltrac.ini"), Settings({}, {}, 2));  // 5 days
    h.Start();
    // Today is 10/03/2003: note 2 is one day past and note 3 exactly five days ahead, which is the
    // lead. Both are set in the fields alone, so the validation has to collect them.
    h.Find<QLineEdit>(QStringLiteral("DatN2"))->setText(QStringLiteral("09/03/2003"));
    h.Find<QLineEdit>(QStringLiteral("DatN3"))->setText(QStringLiteral("15/03/2003"));
    h.journal.clear();

    h.Find<QToolButton>(QStringLiteral("Btvalidation"))->click();

    // The order matters: the due message and its sound come first, and the warning about the past
    // date ends the sequence.
    QCOMPARE(ToQt(h.journal),
             (QStringList{
                 kDueMessage, kSound,
                 QStringLiteral("Message:la date sélectionnée est antérieure à la date du jour\r"
                                "                 Veuillez choisir une autre date")}));
    // The past date is stored all the same; the warning asks for another date but does not hold
    // back the save.
    QVERIFY(h.ReadFile(QStringLiteral("Veltrac.ini")).contains(QStringLiteral("DatN2=09/03/2003")));
    auto* tabs = h.Find<QTabWidget>(QStringLiteral("PageControl1"));
    QVERIFY(Highlighted(tabs, 2));
    QVERIFY(!Highlighted(tabs, 3));  // exactly the lead: marked, then cleared by the warning
}

void MainWindowTest::validationUsesTheDatePickedInTheReferenceField() {
    Harness h;
    h.WriteFile(QStringLiteral("Notes.not"), {});
    // Against the clock's 10/03 this date is 23 days away and not due, so the start stays quiet
    // about it.
    h.WriteFile(QStringLiteral("Veltrac.ini"), Settings({{6, QStringLiteral("02/04/2003")}}));
    h.Start();
    auto* datejour = h.Find<TEzDateEdit>(QStringLiteral("Datejour"));
    QVERIFY(datejour->isReadOnly());
    // The field is closed to typing, but a date set by the program goes through.
    datejour->SetDate(Day(2003, 4, 1));  // what a pick in its calendar does
    QCOMPARE(datejour->text(), QStringLiteral("01/04/2003"));
    h.journal.clear();

    h.Find<QToolButton>(QStringLiteral("Btvalidation"))->click();

    // From the picked 01/04 to 02/04 is one day, so note 6 is now due. This shows that the check
    // uses the field's date, as the clock has not moved.
    QCOMPARE(ToQt(h.journal), (QStringList{kDueMessage, kSound}));
    QVERIFY(
        h.ReadFile(QStringLiteral("Veltrac.ini")).contains(QStringLiteral("Datejour=01/04/2003")));
}

void MainWindowTest::typedDueDatesTakeTheWindowsTodayAndErrorDisplay() {
    Harness h;
    h.WriteFile(QStringLiteral("Notes.not"), {});
    h.WriteFile(QStringLiteral("Veltrac.ini"), Settings());  // nothing due, 2 days' lead
    h.Start();
    h.form->activateWindow();
    // Focus events reach the fields only in an active window, and the typed dates below are
    // interpreted when the field loses the focus.
    QVERIFY(QTest::qWaitForWindowActive(h.form.get()));
    auto* tabs = h.Find<QTabWidget>(QStringLiteral("PageControl1"));
    tabs->setCurrentIndex(1);
    auto* date = h.Find<QLineEdit>(QStringLiteral("DatN2"));
    auto* title = h.Find<QLineEdit>(QStringLiteral("Titre2"));
    // Replaces the field's text as a user would, then leaves it by Tab. Leaving is the step that
    // completes or refuses the date, so setting the text alone would test nothing.
    auto retype = [&](const QString& text) {
        date->setFocus();
        date->selectAll();
        QTest::keyClick(date, Qt::Key_Backspace);
        QTest::keyClicks(date, text);
        title->setFocus(Qt::TabFocusReason);
    };
    // The page's tab shows the book's highlight, whatever changed it.
    auto tabsShowTheBook = [&] {
        for (int k = 1; k <= 7; ++k) {
            // Compares each tab's colour with the book's flag in both directions, so a tab left
            // red by mistake fails as well as one not marked.
            if (Highlighted(tabs, k) != h.form->Book().Note(k).Surligne) {
                return false;
            }
        }
        return true;
    };
    QVERIFY(tabsShowTheBook());

    retype(QStringLiteral("/"));  // today, from the window's clock
    QCOMPARE(date->text(), QStringLiteral("10/03/2003"));
    // Leaving the field updates the book as well, with no validation or save in between.
    QCOMPARE(h.form->Book().Note(2).Echeance, std::string("10/03/2003"));
    QVERIFY(Highlighted(tabs, 2));
    QVERIFY(tabsShowTheBook());

    h.journal.clear();
    retype(QStringLiteral("32/02"));  // refused through the window's error display
    // A refused date takes the focus back to the field, although the title had just been given it.
    QVERIFY(date->hasFocus());
    // The error is displayed a little later, from the event loop, so it is awaited. Day 32 is what
    // the message names.
    QTRY_COMPARE(ToQt(h.journal), QStringList{QStringLiteral("Error:Invalid Day \"32\"")});
    QVERIFY(tabsShowTheBook());
}

void MainWindowTest::screenReadersSeeWindowsAndUntitledPrintEntries() {
    // Installed before the windows exist, so that their accessible interfaces are created with it
    // in place.
    InstallWindowAccessibility();
    Harness h;
    h.WriteFile(QStringLiteral("Notes.not"), {});
    h.WriteFile(QStringLiteral("Veltrac.ini"), Settings({}, {{2, QStringLiteral("Garage")}}));
    h.Start();
    QCOMPARE(QAccessible::queryAccessibleInterface(h.form.get())->role(), QAccessible::Window);
    QCOMPARE(QAccessible::queryAccessibleInterface(h.splash.get())->role(), QAccessible::Window);
    auto name = [&](int entry) {
        // Entries count from 0, so entry 1 is note 2, the only one with a title here.
        auto* button = h.Find<QWidget>(QStringLiteral("RadioGroup2_%1").arg(entry));
        return QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name);
    };
    // An untitled entry must still be announced by something; it is named after its note's number,
    // while a titled one is read out by its title.
    QCOMPARE(name(0), QStringLiteral("Note 1"));
    QCOMPARE(name(1), QStringLiteral("Garage"));
    QCOMPARE(name(7), QStringLiteral("Toutes les Notes"));
}

// Qt keeps popups off the accessibility bus; the month calendar is one, and a screen reader
// finds it among the program's windows all the same while it is open: a dialog named by the
// date it shows. Other popups stay as Qt has them. (What the bus is told as it comes and goes
// is seen end to end.)
void MainWindowTest::screenReadersFindTheOpenCalendarAmongTheWindows() {
    InstallWindowAccessibility();
    Harness h;
    h.WriteFile(QStringLiteral("Notes.not"), {});
    h.WriteFile(QStringLiteral("Veltrac.ini"), Settings());
    h.Start();
    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    QCOMPARE(application->role(), QAccessible::Application);
    // Taken before any popup opens. It is also the index that one more window will have if it is
    // added at the end.
    const int windows = application->childCount();

    QWidget otherPopup(nullptr, Qt::Popup);
    otherPopup.show();
    // A plain popup must not change the count; otherwise menus and the like would appear as
    // windows.
    QCOMPARE(application->childCount(), windows);
    otherPopup.hide();

    bool opened = false;
    int windowsOpen = 0;
    int index = -1;
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    // Queued before the click because the click does not return until the calendar has closed. The
    // timer fires while it is open, and the findings are kept in variables for checking
    // afterwards.
    QTimer::singleShot(0, [&] {
        QWidget* calendar = QApplication::activePopupWidget();
        // Without a calendar the function leaves early, and the flag still being false fails the
        // test after the click.
        if (calendar == nullptr) {
            return;
        }
        opened = true;
        windowsOpen = application->childCount();
        if (QAccessibleInterface* last = application->child(windows)) {
            QCOMPARE(last->object(), calendar);
            index = application->indexOfChild(last);
            role = last->role();
            name = last->text(QAccessible::Name);
        }
        // Escape closes the calendar, which lets the click below return.
        QTest::keyClick(calendar, Qt::Key_Escape);
    });
    h.Find<TEzDateEdit>(QStringLiteral("DatN1"))->Button()->click();

    QVERIFY(opened);
    QCOMPARE(windowsOpen, windows + 1);
    QCOMPARE(index, windows);
    QCOMPARE(role, QAccessible::Dialog);
    QCOMPARE(name, QStringLiteral("mars 10, 2003"));  // today: the field was never left
    // Once closed, the calendar is no longer counted, so no dead entry stays among the windows.
    QCOMPARE(application->childCount(), windows);
}

// Supplies the main function, with the application object that the widgets need. The generated
// file is included after it because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
