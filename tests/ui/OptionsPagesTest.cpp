// The configuration, information and help commands on fake desktop services.
#include "Harness.h"

#include "ui/HelpWindow.h"
#include "ui/RadioGroup.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

using namespace veltrac;
using namespace veltrac::test;

namespace {

// Asks the widget for its own background role instead of naming one, so the same call serves both
// a button used as a swatch and a note's text area.
QColor Background(const QWidget* widget) {
    return widget->palette().color(widget->backgroundRole());
}

}  // namespace

// Each test has its own Harness, with its own folder, fake dialogs and journal. Settings and notes
// files go into the folder before Start, which reads them; the test then works the controls by
// object name and checks the result in the controls, in the book and in the journal, where the
// fake services leave a line for each request. Clearing the journal before a step leaves only that
// step's lines to compare.
class OptionsPagesTest : public QObject {
    Q_OBJECT

private slots:
    void reminderChoice();
    void colourDialogStartsBlackThenFromItsLastChoice();
    void fontDialogGivesOnlyNameColourAndSize();
    void optionsSurviveARestart();
    void optionsCommandRefreshesThePrintEntries();
    void f1OpensHelpOnlyWhenNoControlHasTheKeyboard();
    void helpButtonAndMissingHelpFile();
    void mailLinkOpensOncePerClick();
};

void OptionsPagesTest::reminderChoice() {
    Harness h;
    h.Start();
    h.Find<QToolButton>(QStringLiteral("BtConfiguration"))->click();
    QCOMPARE(h.Find<QTabWidget>(QStringLiteral("PageControl1"))->currentWidget()->objectName(),
             QStringLiteral("TabSheet8"));
    auto* group = h.Find<TRadioGroup>(QStringLiteral("RadioGroup1"));
    QCOMPARE(group->ItemIndex(), 1);  // no settings file: the default choice
    // The spy is attached after the starting choice has been checked, so its count covers only the
    // clicks that follow.
    QSignalSpy changes(group, &TRadioGroup::Click);

    // Buttons count from 0. The book keeps the index 4, while the two edits show the 30 days that
    // this index stands for.
    QTest::mouseClick(group->Button(4), Qt::LeftButton);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(h.Find<QLineEdit>(QStringLiteral("Edrappel"))->text(),
             QStringLiteral(" Rappel d'écheance 30 jours avant"));
    QCOMPARE(h.Find<QLineEdit>(QStringLiteral("Edval"))->text(), QStringLiteral("30"));
    QCOMPARE(h.form->Book().RappelIndex, 4);

    // Choosing it again is no change of selection.
    QTest::mouseClick(group->Button(4), Qt::LeftButton);
    QCOMPARE(changes.count(), 1);
}

void OptionsPagesTest::colourDialogStartsBlackThenFromItsLastChoice() {
    Harness h;
    h.WriteFile(QStringLiteral("Notes.not"), {});
    h.WriteFile(QStringLiteral("Veltrac.ini"),
                {QStringLiteral("[OPTIONS NOTES]"), QStringLiteral("Couleur du Fond=255")});
    h.Start();
    auto* swatch = h.Find<QPushButton>(QStringLiteral("PanColor"));
    // The stored number keeps red in its lowest byte: 255 is 0x0000FF, which is pure red and not
    // blue.
    QCOMPARE(Background(swatch), QColor(255, 0, 0));
    QCOMPARE(Background(h.Find<QPlainTextEdit>(QStringLiteral("Memo4"))), QColor(255, 0, 0));
    h.journal.clear();

    // The journal line holds the colour the dialog starts from, not the answer. It is black here
    // although the colour read from the settings is red.
    h.standardDialogs.colorAnswer = QColor(Qt::black);
    swatch->click();
    QCOMPARE(ToQt(h.journal), QStringList{QStringLiteral("ColorDialog:#000000")});
    QCOMPARE(Background(swatch), QColor(Qt::black));
    for (int k = 1; k <= 7; ++k) {
        QCOMPARE(Background(h.Find<QPlainTextEdit>(QStringLiteral("Memo%1").arg(k))),
                 QColor(Qt::black));
    }
    QCOMPARE(h.form->Book().CouleurFond, 0);

    h.standardDialogs.colorAnswer = QColor(0, 0, 255);
    swatch->click();
    // An empty answer stands for Cancel. The dialog still opens and leaves its line, which shows
    // the blue confirmed just before as the new starting colour.
    h.standardDialogs.colorAnswer.reset();  // cancelled: nothing changes
    swatch->click();
    QCOMPARE(h.journal.back(), std::string("ColorDialog:#0000ff"));
    QCOMPARE(Background(swatch), QColor(0, 0, 255));
    // Blue sits in the high byte, so QColor(0, 0, 255) is stored as 0xFF0000.
    QCOMPARE(h.form->Book().CouleurFond, 0xFF0000);
}

void OptionsPagesTest::fontDialogGivesOnlyNameColourAndSize() {
    Harness h;
    h.Start();
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(12);
    // Every style is switched on so that the checks below can see them dropped: only the family,
    // the size and the separate colour may get through.
    chosen.setBold(true);
    chosen.setItalic(true);
    chosen.setUnderline(true);
    chosen.setStrikeOut(true);
    h.standardDialogs.fontAnswer = TFontChoice{chosen, QColor(128, 0, 0)};
    h.journal.clear();

    h.Find<QPushButton>(QStringLiteral("PanFont"))->click();

    // With no settings file the dialog starts from the default font, 8 points and black.
    QCOMPARE(ToQt(h.journal), QStringList{QStringLiteral("FontDialog:MS Sans Serif:8:#000000")});
    for (int k = 1; k <= 7; ++k) {
        const auto* memo = h.Find<QPlainTextEdit>(QStringLiteral("Memo%1").arg(k));
        QCOMPARE(memo->font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(memo->font().pointSize(), 12);
        // Bold belongs to the note areas and does not come from the choice: the sample button
        // below, given the same font, is not bold.
        QVERIFY(memo->font().bold());
        QVERIFY(!memo->font().italic());
        QVERIFY(!memo->font().underline());
        QVERIFY(!memo->font().strikeOut());
        QCOMPARE(memo->palette().color(QPalette::Text), QColor(128, 0, 0));
    }
    const auto* sample = h.Find<QPushButton>(QStringLiteral("PanFont"));
    QCOMPARE(sample->font().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(sample->font().pointSize(), 12);
    QVERIFY(!sample->font().bold());
    QVERIFY(!sample->font().italic());
    QCOMPARE(h.form->Book().PoliceNom, std::string("DejaVu Serif"));
    QCOMPARE(h.form->Book().PoliceTaille, 12);
    // Red 128 goes in the low byte, hence 0x000080, while the dialog's journal line writes the
    // same colour as #800000.
    QCOMPARE(h.form->Book().PoliceCouleur, 0x000080);

    // The next opening starts from the font last confirmed, not from the sample.
    h.standardDialogs.fontAnswer.reset();
    // This opening is cancelled and serves only to record the starting font. The sample button
    // could not supply that line's colour and font by itself; the confirmed choice must be
    // remembered.
    h.Find<QPushButton>(QStringLiteral("PanFont"))->click();
    QCOMPARE(h.journal.back(), std::string("FontDialog:DejaVu Serif:12:#800000"));
}

void OptionsPagesTest::optionsSurviveARestart() {
    {
        // The restart is played by two harnesses: the first makes the choices and closes, the
        // second starts in another folder on copies of the first one's files.
        Harness h;
        h.Start();
        h.Find<TRadioGroup>(QStringLiteral("RadioGroup1"))->SetItemIndex(3);
        h.standardDialogs.colorAnswer = QColor(255, 255, 0);
        h.Find<QPushButton>(QStringLiteral("PanColor"))->click();
        h.standardDialogs.fontAnswer =
            TFontChoice{QFont(QStringLiteral("Liberation Mono"), 10), QColor(0, 0, 255)};
        h.Find<QPushButton>(QStringLiteral("PanFont"))->click();
        // Closing comes before the copies, so that they take the files as the closed window left
        // them.
        QVERIFY(h.form->close());

        Harness again;
        // Both copies must precede again.Start(), which reads the files. QFile::copy also refuses
        // to replace an existing file, so it needs a folder that does not hold them yet.
        QFile::copy(h.Path(QStringLiteral("Veltrac.ini")),
                    again.Path(QStringLiteral("Veltrac.ini")));
        QFile::copy(h.Path(QStringLiteral("Notes.not")), again.Path(QStringLiteral("Notes.not")));
        again.Start();
        // Index 3 comes back as the 15-day reminder, so the choice and the text derived from it
        // are both restored.
        QCOMPARE(again.Find<TRadioGroup>(QStringLiteral("RadioGroup1"))->ItemIndex(), 3);
        QCOMPARE(again.Find<QLineEdit>(QStringLiteral("Edrappel"))->text(),
                 QStringLiteral(" Rappel d'écheance 15 jours avant"));
        QCOMPARE(Background(again.Find<QPushButton>(QStringLiteral("PanColor"))),
                 QColor(255, 255, 0));
        const auto* memo = again.Find<QPlainTextEdit>(QStringLiteral("Memo7"));
        QCOMPARE(Background(memo), QColor(255, 255, 0));
        QCOMPARE(memo->font().family(), QStringLiteral("Liberation Mono"));
        QCOMPARE(memo->font().pointSize(), 10);
        // The font chosen above was not bold, so this bold can only come from the note area
        // itself.
        QVERIFY(memo->font().bold());
        QCOMPARE(memo->palette().color(QPalette::Text), QColor(0, 0, 255));
    }
}

void OptionsPagesTest::optionsCommandRefreshesThePrintEntries() {
    Harness h;
    // Untitled notes: a notes file and no settings (an empty folder would be a first start).
    h.WriteFile(QStringLiteral("Notes.not"), {});
    h.Start();
    auto* entries = h.Find<TRadioGroup>(QStringLiteral("RadioGroup2"));
    // Entries count from 0 and notes from 1: entry 1 belongs to Titre2.
    QCOMPARE(entries->ItemText(1), QString());  // titles copied at start: none yet
    h.Find<QLineEdit>(QStringLiteral("Titre2"))->setText(QStringLiteral("Garage"));
    QCOMPARE(entries->ItemText(1), QString());  // a title edit alone does not change it

    h.Find<QToolButton>(QStringLiteral("SbtOptions"))->click();

    QCOMPARE(h.Find<QTabWidget>(QStringLiteral("PageControl1"))->currentWidget()->objectName(),
             QStringLiteral("TabSheet11"));
    QCOMPARE(entries->ItemText(1), QStringLiteral("Garage"));
    // Entries 0 to 6 are the seven notes, so entry 7 is the one for all of them.
    QCOMPARE(entries->ItemText(7), QStringLiteral("Toutes les Notes"));
}

void OptionsPagesTest::f1OpensHelpOnlyWhenNoControlHasTheKeyboard() {
    Harness h;
    QFile::copy(QStringLiteral(VELTRAC_HELP_FILE), h.Path(QStringLiteral("Veltrac.hlp")));
    h.Start();
    // Qt reports a focus widget only while a window of the application is active; without this the
    // focus check in the loop would fail.
    QApplication::setActiveWindow(h.form.get());

    struct Case {
        const char* focus;  // object name, or "" for the window itself
        Qt::KeyboardModifiers modifiers;
        bool opens;
    };
    // The last case shows that Shift and Ctrl held with F1 do not stop the help from opening.
    const Case cases[] = {
        {"Titre1", Qt::NoModifier, false},
        {"Memo1", Qt::NoModifier, false},
        {"", Qt::NoModifier, true},
        {"", Qt::ShiftModifier | Qt::ControlModifier, true},
    };
    for (const Case& c : cases) {
        auto* help = h.form->findChild<THelpWindow*>(QStringLiteral("HelpWindow"));
        // A help window opened by an earlier case still exists, so it is hidden first; otherwise
        // it would pass for the result of this key press. On the first pass there is none yet.
        if (help) {
            help->hide();
        }
        QWidget* target = *c.focus ? h.Find<QWidget>(QString::fromLatin1(c.focus)) : h.form.get();
        // The first page is brought forward before the focus is set, because a control on a hidden
        // page cannot take it, and changing page afterwards could move it.
        h.Find<QTabWidget>(QStringLiteral("PageControl1"))->setCurrentIndex(0);
        target->setFocus();
        // Checks the starting condition: with the focus elsewhere, the result of F1 would say
        // nothing about this case.
        QCOMPARE(QApplication::focusWidget(), target);
        QTest::keyPress(target, Qt::Key_F1, c.modifiers);
        QTest::keyRelease(target, Qt::Key_F1, c.modifiers);
        help = h.form->findChild<THelpWindow*>(QStringLiteral("HelpWindow"));
        // A help window never made and one made but hidden both count as not opened.
        QCOMPARE(help != nullptr && help->isVisible(), c.opens);
        if (c.opens) {
            QVERIFY(help->Browser()->toPlainText().contains(QStringLiteral("Veltrac")));
        }
    }
    QVERIFY(h.journal.size() == 3);  // the tray and the start-up check: no message about help
}

void OptionsPagesTest::helpButtonAndMissingHelpFile() {
    Harness h;
    h.Start();
    h.journal.clear();
    // No help file is in the folder yet, so the click must give the message, which names the
    // folder searched.
    h.Find<QToolButton>(QStringLiteral("SbAide"))->click();
    QCOMPARE(ToQt(h.journal),
             QStringList{QStringLiteral("Message:Le fichier d'aide Veltrac.HLP est "
                                        "introuvable dans le dossier %1.")
                             .arg(h.dir.path())});

    // Either spelling finds the one help file, whatever its case on disk.
    QFile::copy(QStringLiteral(VELTRAC_HELP_FILE), h.Path(QStringLiteral("veltrac.HLP")));
    h.journal.clear();
    h.Find<QToolButton>(QStringLiteral("SbAide"))->click();
    // An empty journal means that the message did not come back; the window and its text are then
    // checked separately.
    QVERIFY(h.journal.empty());
    auto* help = h.form->findChild<THelpWindow*>(QStringLiteral("HelpWindow"));
    QVERIFY(help && help->isVisible());
    // The accented word is found only if the help text was decoded correctly.
    QVERIFY(help->Browser()->toPlainText().contains(QStringLiteral("échéance")));
}

void OptionsPagesTest::mailLinkOpensOncePerClick() {
    Harness h;
    h.Start();
    h.Find<QToolButton>(QStringLiteral("SbtInfos"))->click();
    auto* link = h.Find<QLabel>(QStringLiteral("Mailto"));
    QCOMPARE(link->text(), QStringLiteral("Mailto : contact@veltrac.example"));
    h.journal.clear();

    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(ToQt(h.journal), QStringList{QStringLiteral("Open:mailto:contact@veltrac.example")});
    // Cleared again so that the last comparison counts the double click alone.
    h.journal.clear();
    // A double click arrives as a press and release, then a double-click event.
    QTest::mouseClick(link, Qt::LeftButton);
    QTest::mouseDClick(link, Qt::LeftButton);
    // One line is expected for the whole sequence: the first click opens the link and the
    // double-click event adds nothing.
    QCOMPARE(ToQt(h.journal), QStringList{QStringLiteral("Open:mailto:contact@veltrac.example")});
}

QTEST_MAIN(OptionsPagesTest)
#include "OptionsPagesTest.moc"
