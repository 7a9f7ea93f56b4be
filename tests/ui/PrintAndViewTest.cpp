// The print choice and the all-notes view, on a fake print service.
#include "Harness.h"

#include "ui/RadioGroup.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace veltrac;
using namespace veltrac::test;

namespace {

// Drives the program's window through the harness and checks what reaches a fake printer and the
// all-notes view. Files a test needs are written before Start(); widgets are then found by object
// name and clicked or filled in. The outcome is read from the journal, which lists dialogs, jobs
// and errors in order, and from the printer's jobs, which hold the printed lines. Tests clear the
// journal just before the action they check, so that earlier entries do not count. Repeat builds
// the expected journal for several copies, one entry per job.
QStringList Repeat(const QString& entry, int times) {
    QStringList out;
    for (int i = 0; i < times; ++i) {
        out << entry;
    }
    return out;
}

}  // namespace

class PrintAndViewTest : public QObject {
    Q_OBJECT

private slots:
    void printChoice_data();
    void printChoice();
    void eachEntryPrintsItsNote();
    void cancelledChoiceIsNotReopenedByTheSameEntry();
    void faultOfTheProgramIsReportedAsOne();
    void printedLinesAreTheBuffersDisplayedLines();
    void viewShowsEveryNoteOnce();
};

// Entries 0 to 6 stand for notes 1 to 7, and entry 7 for all of them. An empty note gives three
// lines: title, date and a blank one. All seven give 7 x 3 lines plus 6 separators, which is 27.
void PrintAndViewTest::printChoice_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("copies");  // -1: cancelled
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("journal");
    QTest::addColumn<int>("selectionAfter");

    const QString dialog = QStringLiteral("PrintDialog");
    QTest::newRow("all notes, three copies: three jobs")  // 27 lines and note 2's two
        << 7 << 3 << QString() << (QStringList{dialog} + Repeat(QStringLiteral("PrintJob:29"), 3))
        << -1;
    // Three heading lines and the note's two lines of text make 5.
    QTest::newRow("note 2, one copy")
        << 1 << 1 << QString() << QStringList{dialog, QStringLiteral("PrintJob:5")} << -1;
    // Zero copies is an accepted dialog, so the selection is cleared as after a print. Cancelling,
    // in the next row, leaves it alone.
    QTest::newRow("no copy: nothing printed, selection cleared")
        << 7 << 0 << QString() << QStringList{dialog} << -1;
    QTest::newRow("cancelled: selection kept") << 3 << -1 << QString() << QStringList{dialog} << 3;
    QTest::newRow("no printer: error, selection kept")
        << 7 << 1 << QStringLiteral("Aucune imprimante n'est disponible")
        << QStringList{dialog, QStringLiteral("Error:Aucune imprimante n'est disponible")} << 7;
}

void PrintAndViewTest::printChoice() {
    QFETCH(int, entry);
    QFETCH(int, copies);
    QFETCH(QString, failure);
    QFETCH(QStringList, journal);
    QFETCH(int, selectionAfter);

    Harness h;
    // Both lines belong to note 2, which is entry 1 in the choice.
    h.WriteFile(QStringLiteral("Notes.not"),
                {QStringLiteral("N2!pain"), QStringLiteral("N2!lait")});
    h.Start();
    h.Find<QToolButton>(QStringLiteral("SbtOptions"))->click();
    // The table's -1 becomes an empty optional, which is how the fake printer reports a cancelled
    // dialog.
    h.printer.copies = copies < 0 ? std::nullopt : std::optional<int>(copies);
    if (!failure.isEmpty()) {
        h.printer.failure = failure.toStdString();
    }
    h.journal.clear();

    auto* choice = h.Find<TRadioGroup>(QStringLiteral("RadioGroup2"));
    QTest::mouseClick(choice->Button(entry), Qt::LeftButton);

    QCOMPARE(ToQt(h.journal), journal);
    QCOMPARE(choice->ItemIndex(), selectionAfter);
    // The journal shows only line counts, so the single-note row also checks the text itself and
    // its order.
    if (entry == 1 && copies == 1) {
        QCOMPARE(h.printer.jobs.at(0),
                 (std::vector<std::string>{"Notes : ", "Date d'écheance : ", "", "pain", "lait"}));
    }
}

void PrintAndViewTest::eachEntryPrintsItsNote() {
    Harness h;
    h.Start();
    for (int k = 1; k <= 7; ++k) {
        h.Find<QLineEdit>(QStringLiteral("Titre%1").arg(k))->setText(QStringLiteral("T%1").arg(k));
    }
    auto* choice = h.Find<TRadioGroup>(QStringLiteral("RadioGroup2"));
    for (int entry = 0; entry <= 7; ++entry) {
        h.printer.jobs.clear();
        // Printing puts the selection back to -1, so each click in the loop is a change and prints
        // again.
        QTest::mouseClick(choice->Button(entry), Qt::LeftButton);
        QCOMPARE(h.printer.jobs.size(), 1u);
        const std::vector<std::string>& job = h.printer.jobs[0];
        // One note's block, or all seven with their separators; the first title leads.
        QCOMPARE(job.size(), entry < 7 ? 3u : 27u);
        QCOMPARE(job.front(), "Notes : T" + std::to_string(entry < 7 ? entry + 1 : 1));
    }

    // With no entry selected nothing is printed.
    h.printer.copies.reset();
    QTest::mouseClick(choice->Button(4), Qt::LeftButton);  // cancelled: the entry stays
    h.journal.clear();
    // Going from 4 to -1 is a change of selection too, but it must open no dialog.
    choice->SetItemIndex(-1);
    QCOMPARE(ToQt(h.journal), QStringList());
}

void PrintAndViewTest::faultOfTheProgramIsReportedAsOne() {
    Harness h;
    h.Start();
    h.Find<QToolButton>(QStringLiteral("SbtOptions"))->click();
    // Unlike failure, whose text is shown to the user as it stands, a fault is replaced by the
    // general internal error message.
    h.printer.fault = "vector::_M_range_check";
    h.journal.clear();

    auto* choice = h.Find<TRadioGroup>(QStringLiteral("RadioGroup2"));
    QTest::mouseClick(choice->Button(7), Qt::LeftButton);

    // Not its English text, and not as if it were one of the program's own messages.
    QCOMPARE(ToQt(h.journal),
             (QStringList{QStringLiteral("PrintDialog"),
                          QStringLiteral("Error:") + QString::fromUtf8(kInternalError)}));
    // The selection stays, as it does after a printer failure.
    QCOMPARE(choice->ItemIndex(), 7);
}

void PrintAndViewTest::cancelledChoiceIsNotReopenedByTheSameEntry() {
    Harness h;
    h.Start();
    auto* choice = h.Find<TRadioGroup>(QStringLiteral("RadioGroup2"));
    h.printer.copies.reset();
    QTest::mouseClick(choice->Button(2), Qt::LeftButton);
    h.journal.clear();
    // Entry 2 is still selected after the cancel, so this click changes nothing and the dialog
    // stays closed. Another entry, such as 5 below, opens it.
    QTest::mouseClick(choice->Button(2), Qt::LeftButton);
    QCOMPARE(ToQt(h.journal), QStringList());

    h.printer.copies = 1;
    QTest::mouseClick(choice->Button(5), Qt::LeftButton);
    QCOMPARE(ToQt(h.journal),
             (QStringList{QStringLiteral("PrintDialog"), QStringLiteral("PrintJob:3")}));
    QCOMPARE(choice->ItemIndex(), -1);
}

void PrintAndViewTest::printedLinesAreTheBuffersDisplayedLines() {
    // A small notes font keeps a long line whole on the note page; the print buffer, in the
    // window's larger font, breaks it.
    Harness h;
    h.WriteFile(QStringLiteral("Notes.not"), {});
    h.WriteFile(
        QStringLiteral("Veltrac.ini"),
        {QStringLiteral("[OPTIONS NOTES]"), QStringLiteral("Taille de la Police de caractéres=5")});
    h.Start();
    // As long as the fonts give: whole in the note's width, broken in the buffer's.
    auto* memo = h.Find<QPlainTextEdit>(QStringLiteral("Memo1"));
    auto* buffer = h.Find<QPlainTextEdit>(QStringLiteral("MemoImprime"));
    const QStringList words = QStringLiteral(
                                  "un deux trois quatre cinq six sept huit neuf dix onze "
                                  "douze treize quatorze quinze seize")
                                  .split(u' ');
    QString line;
    // Adds words until the next one would pass nine tenths of the note's width. The tenth left
    // over keeps the line from wrapping on the note page.
    for (const QString& word : words) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        if (memo->fontMetrics().horizontalAdvance(longer) > memo->viewport()->width() * 9 / 10) {
            break;
        }
        line = longer;
    }
    // Without this the line might fit the buffer as well, and the test would show nothing about
    // breaking.
    QVERIFY2(buffer->fontMetrics().horizontalAdvance(line) > buffer->viewport()->width(),
             "the buffer's font is not larger than the note's");
    memo->setPlainText(line);
    // Selecting from code prints just as a click does; entry 0 is the first note.
    h.Find<TRadioGroup>(QStringLiteral("RadioGroup2"))->SetItemIndex(0);

    QCOMPARE(h.printer.jobs.size(), 1u);
    const std::vector<std::string>& printed = h.printer.jobs[0];
    // Three heading lines and one unbroken line would make 4, so more than 4 means the text was
    // broken.
    QVERIFY(printed.size() > 4);
    QString joined;
    for (std::size_t i = 3; i < printed.size(); ++i) {
        joined += QString::fromStdString(printed[i]);
    }
    // The pieces are joined with nothing between them, so the space at each break must have been
    // kept.
    QCOMPARE(joined, line);
}

void PrintAndViewTest::viewShowsEveryNoteOnce() {
    Harness h;
    // Untitled notes: a notes file and no settings (an empty folder would be a first start).
    h.WriteFile(QStringLiteral("Notes.not"), {});
    h.Start();
    auto* view = h.Find<QPlainTextEdit>(QStringLiteral("RichEdit1"));
    auto* button = h.Find<QToolButton>(QStringLiteral("SbtVisutexte"));

    button->click();
    QCOMPARE(h.Find<QTabWidget>(QStringLiteral("PageControl1"))->currentWidget()->objectName(),
             QStringLiteral("TabSheet12"));
    QStringList lines = view->toPlainText().split(QLatin1Char('\n'));
    // Seven notes of three lines and six separators, with no separator after the last note.
    QCOMPARE(lines.size(), 27);
    QCOMPARE(lines[0], QStringLiteral("Notes : "));
    QCOMPARE(lines[3], QString(40, QLatin1Char('*')));
    QVERIFY(view->isReadOnly());
    QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // Unsaved edits show; pressing again rebuilds rather than appends.
    h.Find<QLineEdit>(QStringLiteral("Titre3"))->setText(QStringLiteral("Garage"));
    h.Find<QLineEdit>(QStringLiteral("DatN3"))->setText(QStringLiteral("12/03/2003"));
    h.Find<QPlainTextEdit>(QStringLiteral("Memo3"))->setPlainText(QStringLiteral("vidange"));
    button->click();
    button->click();
    lines = view->toPlainText().split(QLatin1Char('\n'));
    // One line more than before, for the text of note 3. Had the second press appended, the count
    // would be far higher.
    QCOMPARE(lines.size(), 28);
    // Each of the two empty notes ahead takes three lines and a separator, so note 3 starts at 2 x
    // 4 = 8. Its five lines run from the title to its own separator.
    QCOMPARE(lines.mid(8, 5),
             (QStringList{QStringLiteral("Notes : Garage"),
                          QStringLiteral("Date d'écheance : 12/03/2003"), QString(),
                          QStringLiteral("vidange"), QString(40, QLatin1Char('*'))}));
}

QTEST_MAIN(PrintAndViewTest)
#include "PrintAndViewTest.moc"
