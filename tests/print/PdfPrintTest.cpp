// Printing through the Qt adapter into PDF files, read back with pdftotext.
#include "platform/Appearance.h"
#include "platform/DialogPlacement.h"
#include "print/PrinterOutput.h"
#include "print/QtFontMetrics.h"
#include "print/QtPrintService.h"
#include "print/model/NoteText.h"
#include "print/model/PageLayout.h"
#include "print/model/PrintCommand.h"
#include "print/model/PrintErrors.h"

#include "DateFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <optional>
#include <vector>

namespace veltrac {
namespace {

using Lines = std::vector<std::string>;

// A program that cannot start, crashes or exits with a code other than 0 gives a null string.
// Callers then see no lines or no page count, and the tool's own error output goes to the test
// log.
QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // The wait has no time limit and returns false if the program never started. The exit status
    // comes before the exit code because the code means nothing after a crash.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of a PDF as printed lines, blanks simplified and blank lines dropped; page 0 means
// every page.
QStringList PdfLines(const QString& path, int page = 0) {
    // With -layout each printed line stays a line of its own, so line counts and line breaks can
    // be compared. The "-" added last sends the text to standard output, which is what RunTool
    // returns.
    QStringList arguments = {"-layout"};
    if (page > 0) {
        arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    }
    arguments << path << "-";
    QStringList lines;
    for (const QString& line : RunTool("pdftotext", arguments).split('\n')) {
        // pdftotext ends each page with a form feed, which after the split sits at the front of
        // the next page's first line. simplified turns tabs and runs of blanks into one space, so
        // a tab in a note reads back as a single space.
        const QString text = QString(line).remove('\f').simplified();
        if (!text.isEmpty()) {
            lines << text;
        }
    }
    return lines;
}

// Gives -1 when pdfinfo fails or prints no page count, a value that matches no expected count. The
// multiline option lets ^ and $ match at the "Pages:" line in the middle of the output.
int PdfPages(const QString& path) {
    const QRegularExpression pages("^Pages:\\s+(\\d+)$", QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pages.match(RunTool("pdfinfo", {path}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QStringList ToQt(const Lines& lines) {
    QStringList list;
    for (const std::string& line : lines) {
        list << QString::fromStdString(line);
    }
    return list;
}

// Gives every job its own PDF file, so that the jobs can be counted and read one by one.
class TOneFilePerJob final : public IPrintService {
public:
    TOneFilePerJob(TQtPrintService& service, QString folder)
        : service_(service), folder_(std::move(folder)) {}

    std::optional<int> ChoosePrinter() override { return service_.ChoosePrinter(); }
    void PrintJob(const Lines& lines) override {
        // The number comes from the size before the append, so the first job writes job-1.pdf. The
        // name has to be set before the service prints, since a printer opens its file when
        // painting begins.
        files << folder_ + QString("/job-%1.pdf").arg(files.size() + 1);
        service_.Printer().setOutputFileName(files.back());
        // Copies and range are read just before the job runs, so they show the state in which
        // ChoosePrinter left the printer.
        copyCounts << service_.Printer().copyCount();
        wholeText << (service_.Printer().printRange() == QPrinter::AllPages &&
                      service_.Printer().pageRanges().isEmpty());
        service_.PrintJob(lines);
    }

    // The three lists grow together: entry i of each one belongs to job i + 1.
    QStringList files;
    QList<int> copyCounts;
    QList<bool> wholeText;

private:
    // Not owned: the service must outlive this wrapper.
    TQtPrintService& service_;
    QString folder_;
};

}  // namespace

class PdfPrintTest : public QObject {
    Q_OBJECT

private:
    // One folder serves all the tests and is deleted with the test object, so tests that write
    // files need names that do not clash.
    QTemporaryDir dir_;

    QString Path(const QString& name) const { return dir_.filePath(name); }

    // A printer writing a PDF at its own high resolution, as a real printer is used.
    static std::unique_ptr<QPrinter> PdfPrinter(const QString& path) {
        // The .pdf suffix of the output name is what switches QPrinter to PDF output, so a path
        // without it would go to a native printer.
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFileName(path);
        return printer;
    }

private slots:
    // Qt Test runs this slot once before the others, and a failure here keeps them from running.
    void initTestCase() {
        // The print face as the program gets it, whatever fonts the machine has.
        InstallFontSubstitutions();
        QVERIFY(dir_.isValid());
        for (const char* tool : {"pdftotext", "pdfinfo"}) {
            QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                     "poppler-utils is needed to read the printed PDF files back");
        }
    }

    void noteLinesInOrder() {
        test::BookFixture f;
        f.Note(3).Titre = "Courses";
        f.Note(3).Echeance = "14/02/2003";
        f.Note(3).Lignes = {"Pain", "Lait écrémé", "Œufs\tx6"};
        const QString path = Path("note.pdf");
        // The temporary printer is destroyed at the end of this statement, before the file is read
        // back.
        PrintLines(*PdfPrinter(path), ComposerNote(f.book, 3));
        QCOMPARE(PdfLines(path), QStringList({"Notes : Courses", "Date d'écheance : 14/02/2003",
                                              "Pain", "Lait écrémé", "Œufs x6"}));
        QCOMPARE(PdfPages(path), 1);
    }

    // The printed lines are the layout's runs, measured on the printer itself.
    void longLineContinuesOnNextLine() {
        // 60 times ten digits make 600 characters without a blank. PdfLines simplifies blanks, so
        // a text with spaces at a break could not be compared exactly.
        std::string longLine;
        for (int i = 0; i < 60; ++i) {
            longLine += "0123456789";
        }
        const QString path = Path("long.pdf");
        auto printer = PdfPrinter(path);
        // The metrics come from the same printer that prints below. Measured on another device,
        // the line could break at other characters than in the file.
        const TQtFontMetrics metrics(PrintFont(), *printer);
        const std::vector<TPrintedPage> pages = LayoutPrintedPages({longLine}, metrics);
        QCOMPARE(pages.size(), std::size_t{1});
        QStringList pieces;
        for (const TTextRun& run : pages[0].Runs) {
            pieces << QString::fromStdString(run.Text);
        }
        QVERIFY2(pieces.size() >= 2, "the line should not fit the page width");
        // Joined without a separator, the pieces must give back the whole line: no digit is lost
        // or repeated at a break.
        QCOMPARE(pieces.join(""), QString::fromStdString(longLine));

        // This printer is still alive when the file is read, so the PDF must be complete by the
        // time PrintLines returns.
        PrintLines(*printer, {longLine});
        QCOMPARE(PdfLines(path), pieces);
    }

    void pageBreaksReachThePrinter() {
        // Nothing is printed on this one; it only supplies metrics for the search below.
        auto probe = PdfPrinter(Path("probe.pdf"));
        const TQtFontMetrics metrics(PrintFont(), *probe);
        // The fewest lines after which the break rule fires.
        int lines = 1;
        // Each round lays out one line more from scratch and stops at the first count that gives
        // two pages. The loop ends only because a long enough text does break.
        while (LayoutPrintedPages(Lines(lines, "x"), metrics).size() < 2) {
            ++lines;
        }
        QVERIFY(lines > 10);

        const QString full = Path("full.pdf");
        // The break fires right after the line that fills the page, not before the next one. All
        // the lines are therefore on page 1, and page 2 exists but is empty.
        PrintLines(*PdfPrinter(full), Lines(lines, "x"));
        QCOMPARE(PdfPages(full), 2);
        QCOMPARE(PdfLines(full, 1).size(), lines);
        QCOMPARE(PdfLines(full, 2), QStringList());

        const QString oneMore = Path("one-more.pdf");
        // The extra line goes onto the page that was already begun, so there are still two pages
        // and not three.
        PrintLines(*PdfPrinter(oneMore), Lines(lines + 1, "x"));
        QCOMPARE(PdfPages(oneMore), 2);
        QCOMPARE(PdfLines(oneMore, 2), QStringList({"x"}));

        const QString formFeed = Path("form-feed.pdf");
        // A form feed at the start of a line moves that line to the next page, however much room
        // is left on the current one.
        PrintLines(*PdfPrinter(formFeed), {"avant", "\fapres"});
        QCOMPARE(PdfPages(formFeed), 2);
        QCOMPARE(PdfLines(formFeed, 1), QStringList({"avant"}));
        QCOMPARE(PdfLines(formFeed, 2), QStringList({"apres"}));
    }

    void noPrinterIsReportedBeforeTheDialog() {
        bool dialogShown = false;
        // The first function tells whether there is a printer, the second stands for the dialog.
        // Its body assigns and returns in one expression, so the flag records any call.
        TQtPrintService service(
            {[] { return false; }, [&](QPrinter&, QWidget*) { return dialogShown = true; }});
        try {
            service.ChoosePrinter();
            QFAIL("no error raised");
        } catch (const EPrintError& e) {
            QCOMPARE(QString::fromStdString(e.Message()),
                     QString("Aucune imprimante n'est disponible"));
        }
        QVERIFY(!dialogShown);
    }

    // The dialog is the window's, so the desktop keeps it over the window and the window
    // waits for it.
    void dialogBelongsToTheWindowItIsGiven() {
        QWidget window;
        const struct {
            const char* name;
            QWidget* owner;
        } cases[] = {{"no window given", nullptr}, {"the program's window", &window}};
        for (const auto& c : cases) {
            // The optional keeps two cases apart: empty means the dialog was never shown, while a
            // null pointer inside means it was shown without a parent.
            std::optional<QWidget*> shownOver;  // the dialog's parent, once it is shown
            TQtPrintService service({[] { return true; },
                                     [&](QPrinter&, QWidget* parent) {
                                         shownOver = parent;
                                         return false;
                                     }});
            service.SetDialogOwner(c.owner);
            // The fake dialog returns false, which ChoosePrinter must report as an empty result
            // and not as zero copies.
            QVERIFY2(!service.ChoosePrinter(), c.name);
            QVERIFY2(shownOver && *shownOver == c.owner, c.name);
        }
    }

    void cancelledDialogPrintsNothing() {
        TQtPrintService service({[] { return true; }, [](QPrinter&, QWidget*) { return false; }});
        TOneFilePerJob jobs(service, dir_.path());
        // Keep is the answer after a cancel; threeCopiesAreThreeJobs gets Clear once the jobs have
        // been printed.
        QCOMPARE(RunPrintCommand(jobs, {"x"}), TPrintChoiceAfter::Keep);
        QVERIFY(jobs.files.isEmpty());
    }

    void unwritableOutputIsAPrintError() {
        // The folder does not exist, so the file cannot be opened and printing fails at its start.
        // The error must name the path that was tried.
        const QString path = "/nonexistent-folder/note.pdf";
        try {
            PrintLines(*PdfPrinter(path), {"x"});
            QFAIL("no error raised");
        } catch (const EPrintError& e) {
            QCOMPARE(QString::fromStdString(e.Message()),
                     "Impossible de commencer l'impression sur '" + path + "'");
        }
    }

    // Qt's own dialog, run for real: the widget names are Qt's. No printer list is needed, so
    // only the presence of a printer is faked.
    void desktopDialogOffersPrinterAndCopiesOnly() {
        TPrintPlatform platform = TPrintPlatform::Desktop();
        platform.HasPrinter = [] { return true; };
        TQtPrintService service(platform);
        QStringList printerEntries;
        // Both flags start at the failing value, so a range box or copies field that is not found
        // under its Qt name fails the test instead of passing unnoticed.
        bool rangeShown = true;
        bool copiesFound = false;
        // ChoosePrinter blocks while the dialog is open, so the dialog has to be driven from
        // inside its own event loop. A zero timer set beforehand fires there.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            if (auto* printers = dialog->findChild<QComboBox*>("printers")) {
                for (int i = 0; i < printers->count(); ++i) {
                    printerEntries << printers->itemText(i);
                }
            }
            if (auto* range = dialog->findChild<QWidget*>("gbPrintRange")) {
                // isHidden tells whether the box itself was hidden; isVisible would also be false
                // merely because a parent is not on screen.
                rangeShown = !range->isHidden();
            }
            if (auto* copies = dialog->findChild<QSpinBox*>("copies")) {
                copiesFound = true;
                copies->setValue(3);
            }
            dialog->accept();
        });
        const std::optional<int> copies = service.ChoosePrinter();
        QVERIFY(copiesFound);
        QCOMPARE(copies, std::optional<int>(3));
        // The 3 goes to the caller and the printer is set back to 1. If both kept it, three jobs
        // of three copies each would give nine.
        QCOMPARE(service.Printer().copyCount(), 1);
        QVERIFY2(printerEntries.filter("File", Qt::CaseInsensitive).isEmpty(),
                 qPrintable(printerEntries.join(", ")));
        QVERIFY(!rangeShown);
    }

    // The program places the print dialog, and any dialog that one opens, as it places its
    // boxes: each goes through the hook it is given, with its owner, sized and with its window
    // made, before it is on screen; a dialog the print dialog did not open does not. The hook
    // here is the program's own placement, so where it puts them must hold once they are shown.
    void desktopDialogsGoThroughTheHookBeforeShown() {
        QWidget window;
        window.setGeometry(150, 120, 420, 360);
        window.show();
        // The window must really be on screen first, since its geometry is what the print dialog's
        // position is compared with.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const struct {
            const char* name;
            QWidget* owner;
        } cases[] = {{"no window given", nullptr}, {"the program's window", &window}};
        for (const auto& c : cases) {
            // What the hook sees is copied at that moment. By the time the checks run the opened
            // dialog is gone, so the stored pointers are only compared, never followed.
            struct TSeen {
                const QWidget* dialog;
                const QWidget* owner;
                bool printDialog;
                bool windowMade;
                bool onScreen;  // its window shown (Qt calls the widget visible already)
                QSize size;
            };
            std::vector<TSeen> seen;
            TPrintPlatform platform = TPrintPlatform::Desktop([&](QWidget& dialog) {
                seen.push_back({&dialog, dialog.parentWidget(),
                                qobject_cast<QPrintDialog*>(&dialog) != nullptr,
                                dialog.windowHandle() != nullptr,
                                dialog.windowHandle() && dialog.windowHandle()->isVisible(),
                                dialog.size()});
                // Placed after the record is taken, so the size and window state recorded are
                // those the hook was handed, not a result of the placement.
                CentreOnOwner(dialog);
            });
            platform.HasPrinter = [] { return true; };
            TQtPrintService service(platform);
            service.SetDialogOwner(c.owner);
            const QWidget* printDialog = nullptr;
            QRect printDialogShown;
            QRect openedShown;
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
                if (dialog == nullptr) {
                    return;
                }
                printDialog = dialog;
                printDialogShown = dialog->geometry();
                // Another window's dialog, up while the print dialog is: not the module's.
                QDialog unrelated(&window);
                unrelated.resize(120, 80);
                unrelated.show();
                // A dialog the print dialog opens, as it opens its printer's properties.
                QDialog opened(dialog);
                opened.resize(200, 100);
                // Queued before exec, this runs in the inner dialog's own loop, when it is already
                // shown. Without the reject, exec would not return and the test would hang.
                QTimer::singleShot(0, &opened, [&] {
                    openedShown = opened.geometry();
                    opened.reject();
                });
                opened.exec();
                dialog->reject();
            });
            QVERIFY2(!service.ChoosePrinter(), c.name);
            QVERIFY2(printDialog != nullptr, c.name);
            // Two calls for three dialogs: the unrelated one must not have come through. The count
            // is checked before seen[0] and seen[1] are read.
            QCOMPARE(seen.size(), std::size_t(2));
            QVERIFY2(seen[0].dialog == printDialog && seen[0].printDialog, c.name);
            QVERIFY2(seen[0].owner == c.owner, c.name);
            QVERIFY2(seen[1].owner == printDialog && !seen[1].printDialog, c.name);
            for (const TSeen& s : seen) {
                QVERIFY2(s.windowMade && !s.onScreen, c.name);
                // A dialog resized after the hook would no longer be centred, so the size at the
                // hook must equal the size on screen.
                QVERIFY2(s.size == (s.dialog == printDialog ? printDialogShown.size()
                                                            : openedShown.size()),
                         c.name);
            }
            // Offscreen windows have no frame: the client areas are centred, to a pixel's
            // rounding of an odd size.
            const auto centred = [](const QRect& a, const QRect& b) {
                // QRect centres are whole pixels. In an owner 421 wide starting at 0 the centre is
                // 210; a dialog 200 wide placed at 110 has its centre at 209.
                const QPoint d = a.center() - b.center();
                return std::abs(d.x()) <= 1 && std::abs(d.y()) <= 1;
            };
            QVERIFY2(centred(openedShown, printDialogShown), c.name);
            // Without an owner there is no window to measure the print dialog against; the dialog
            // opened over it is checked in both cases.
            if (c.owner != nullptr) {
                QVERIFY2(centred(printDialogShown, window.geometry()), c.name);
            }
        }
    }

    void threeCopiesAreThreeJobs() {
        test::BookFixture f;
        f.Note(1).Titre = "Copies";
        f.Note(1).Lignes = {"une ligne"};
        const Lines lines = ComposerToutesNotes(f.book);
        TQtPrintService service({[] { return true; },
                                 [](QPrinter& printer, QWidget*) {
                                     // The fake dialog leaves behind what a user could choose:
                                     // three copies and page 2 only. The service must turn the
                                     // copies into jobs and clear the range, or a one-page text
                                     // would lose its only page.
                                     printer.setCopyCount(3);
                                     printer.setPrintRange(QPrinter::PageRange);
                                     printer.setPageRanges(QPageRanges::fromString("2"));
                                     return true;
                                 }});
        TOneFilePerJob jobs(service, dir_.path());

        QCOMPARE(RunPrintCommand(jobs, lines), TPrintChoiceAfter::Clear);

        QCOMPARE(jobs.files.size(), 3);
        // The printer itself is never asked for copies.
        QCOMPARE(jobs.copyCounts, QList<int>({1, 1, 1}));
        QCOMPARE(jobs.wholeText, QList<bool>({true, true, true}));
        // The expected text gets the same treatment as PdfLines gives the file: empty lines
        // dropped and blanks simplified.
        QStringList expected;
        for (const QString& line : ToQt(lines)) {
            if (!line.isEmpty()) {
                expected << line.simplified();
            }
        }
        // Each file must hold the complete text, so the copies are neither split between the jobs
        // nor gathered in the first.
        for (const QString& file : jobs.files) {
            QCOMPARE(PdfLines(file), expected);
        }
    }
};

}  // namespace veltrac

// With Qt Widgets included this macro creates a QApplication, which the windows and print dialogs
// need. The moc file is included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(veltrac::PdfPrintTest)
#include "PdfPrintTest.moc"
