// The window's pages make their controls when first shown: at start only the page on screen
// is made. A page made later shows what it would have shown had it been made at start, the
// tabs carry every page's caption and highlight from the start, and what is saved for a page
// never opened is what the notes file held.
#include "Harness.h"

#include "core/NoteBook.h"
#include "dateedit/EzDateEdit.h"
#include "ui/ConfigurationPage.h"
#include "ui/LazyPage.h"
#include "ui/NotePage.h"
#include "ui/RadioGroup.h"
#include "ui/text/NoteTextEdit.h"
#include "ui/text/TitleEdit.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>
#include <functional>

using namespace veltrac;
using namespace veltrac::test;

namespace {

using TStep = std::function<void(Harness&)>;

// Titles, a due note (note 4), and three lines in every note.
void WriteBook(Harness& h) {
    QMap<int, QString> titles;
    for (int k = 1; k <= kNoteCount; ++k) {
        titles[k] = QStringLiteral("Titre %1").arg(k);
    }
    h.WriteFile(
        QStringLiteral("Veltrac.ini"),
        Settings({{4, QStringLiteral("11/03/2003")}, {6, QStringLiteral("02/05/2003")}}, titles));
    QStringList notes;
    for (int k = 1; k <= kNoteCount; ++k) {
        for (int line = 1; line <= 3; ++line) {
            notes << QStringLiteral("N%1!ligne %2 de la note %1, déjà écrite").arg(k).arg(line);
        }
    }
    h.WriteFile(QStringLiteral("Notes.not"), notes);
}

TLazyPage* PageNamed(const Harness& h, const QString& name) {
    return h.form->findChild<TLazyPage*>(name);
}

// Start-up as the window was built before its pages waited to be shown: every page made
// before the files are read.
void StartWithEveryPageMade(Harness& h) {
    h.form = std::make_unique<TForm1>(h.services);
    for (TLazyPage* page : h.form->findChildren<TLazyPage*>()) {
        page->Make();
    }
    h.form->FormCreate();
    h.splash = std::make_unique<TSplash>();
    h.form->SetSplash(h.splash.get());
    h.form->ShowMainWindow();
}

// What a user sees of the window: every page opened in turn, its controls read.
QStringList Seen(Harness& h) {
    auto* pages = h.Find<QTabWidget>(QStringLiteral("PageControl1"));
    QStringList seen;
    for (int i = 0; i < pages->count(); ++i) {
        seen << QStringLiteral("tab %1: %2 %3 %4")
                    .arg(i)
                    .arg(pages->tabText(i))
                    .arg(pages->tabBar()->tabTextColor(i).name())
                    .arg(pages->isTabVisible(i));
    }
    const int current = pages->currentIndex();
    for (int k = 1; k <= kNoteCount; ++k) {
        pages->setCurrentIndex(k - 1);
        const auto* page = h.Find<TNotePage>(QStringLiteral("TabSheet%1").arg(k));
        seen << QStringLiteral("note %1: %2|%3|%4|%5|%6|%7|%8")
                    .arg(k)
                    .arg(page->Titre->text(), page->DatN->text(), page->Edit->text(),
                         page->Memo->toPlainText(), page->Memo->font().toString(),
                         page->Memo->palette().color(QPalette::Text).name(),
                         page->Memo->palette().color(QPalette::Base).name());
    }
    pages->setCurrentIndex(current);
    // The option pages as they show when opened (opening the print options refreshes them).
    PageNamed(h, QStringLiteral("TabSheet8"))->Make();
    PageNamed(h, QStringLiteral("TabSheet11"))->Make();
    const auto* options = h.Find<TConfigurationPage>(QStringLiteral("TabSheet8"));
    seen << QStringLiteral("options: %1|%2|%3|%4")
                .arg(options->PanColor->palette().color(QPalette::Button).name(),
                     options->PanFont->font().toString(),
                     options->PanFont->palette().color(QPalette::ButtonText).name())
                .arg(options->RadioGroup1->ItemIndex());
    const auto* print = h.Find<TRadioGroup>(QStringLiteral("RadioGroup2"));
    for (int entry = 0; entry < kNoteCount; ++entry) {
        seen << QStringLiteral("print entry %1: %2").arg(entry).arg(print->ItemText(entry));
    }
    return seen;
}

}  // namespace

Q_DECLARE_METATYPE(TStep)

class PagesOnDemandTest : public QObject {
    Q_OBJECT

private slots:
    void onlyThePageOnScreenIsMadeAtStart();
    void aPageMadeLaterShowsWhatItWouldHaveShown_data();
    void aPageMadeLaterShowsWhatItWouldHaveShown();
    void notesOptionsAsReadReachPagesMadeBeforeAndAfter();
    void pagesNeverOpenedAreSavedAsRead();
    void pagesNeverOpenedGiveTheLinesTheirAreasDisplay();
};

void PagesOnDemandTest::onlyThePageOnScreenIsMadeAtStart() {
    Harness h;
    WriteBook(h);
    h.Start();

    QVERIFY(PageNamed(h, QStringLiteral("TabSheet1"))->Made());
    for (const QString& name :
         {QStringLiteral("TabSheet2"), QStringLiteral("TabSheet7"), QStringLiteral("TabSheet8"),
          QStringLiteral("TabSheet9"), QStringLiteral("TabSheet10"), QStringLiteral("TabSheet11"),
          QStringLiteral("TabSheet12")}) {
        QVERIFY2(!PageNamed(h, name)->Made(), qPrintable(name));
    }
    // The tabs are all there, with their captions and the due note's highlight, for the user
    // and for a screen reader.
    auto* pages = h.form->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    QCOMPARE(pages->count(), 12);
    QCOMPARE(pages->tabText(3), QStringLiteral("Titre 4"));
    QCOMPARE(pages->tabBar()->tabTextColor(3), QColor(Qt::red));
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(pages->tabBar());
    QVERIFY(bar != nullptr);
    QStringList tabs;
    for (int i = 0; i < bar->childCount(); ++i) {
        if (bar->child(i)->role() == QAccessible::PageTab) {
            tabs << bar->child(i)->text(QAccessible::Name);
        }
    }
    QCOMPARE(tabs.size(), 12);
    QCOMPARE(tabs[6], QStringLiteral("Titre 7"));

    // Opened, a page makes its controls, under the names they have always had.
    QVERIFY(h.form->findChild<QLineEdit*>(QStringLiteral("DatN5")) == nullptr);
    pages->setCurrentIndex(4);
    QVERIFY(PageNamed(h, QStringLiteral("TabSheet5"))->Made());
    auto* date = h.form->findChild<QLineEdit*>(QStringLiteral("DatN5"));
    QVERIFY(date != nullptr);
    QVERIFY(date->isVisible());
    QCOMPARE(date->text(), QStringLiteral("01/05/2003"));
    QVERIFY(h.form->findChild<QLineEdit*>(QStringLiteral("Edit5"))->isHidden());
}

void PagesOnDemandTest::aPageMadeLaterShowsWhatItWouldHaveShown_data() {
    QTest::addColumn<TStep>("step");
    QTest::newRow("as read") << TStep([](Harness&) {});
    QTest::newRow("every note erased") << TStep([](Harness& h) {
        h.dialogs.answers = {true};
        h.form->SbtEffacernotesClick();
    });
    QTest::newRow("a new font and colour for the notes") << TStep([](Harness& h) {
        h.standardDialogs.fontAnswer =
            TFontChoice{QFont(QStringLiteral("DejaVu Serif"), 11), QColor(Qt::darkBlue)};
        h.form->PanFontClick();
        h.standardDialogs.colorAnswer = QColor(Qt::cyan);
        h.form->PanColorClick();
    });
    QTest::newRow("validated") << TStep([](Harness& h) { h.form->Btvalidation1Click(); });
    QTest::newRow("back from the tray, a day later") << TStep([](Harness& h) {
        h.form->hide();
        h.clock.Set(h.clock.Today() + 1);
        h.form->ShowMainWindow();
    });
}

// After the same steps, a window whose pages waited to be shown shows, page for page, what a
// window with every page made at start shows, and saves the same files.
void PagesOnDemandTest::aPageMadeLaterShowsWhatItWouldHaveShown() {
    QFETCH(TStep, step);
    Harness onDemand;
    WriteBook(onDemand);
    onDemand.Start();
    Harness atStart;
    WriteBook(atStart);
    StartWithEveryPageMade(atStart);

    step(onDemand);
    step(atStart);

    QCOMPARE(Seen(onDemand), Seen(atStart));
    onDemand.form->Saver().Save();
    atStart.form->Saver().Save();
    QCOMPARE(onDemand.ReadFile(QStringLiteral("Notes.not")),
             atStart.ReadFile(QStringLiteral("Notes.not")));
    QCOMPARE(onDemand.ReadFile(QStringLiteral("Veltrac.ini")),
             atStart.ReadFile(QStringLiteral("Veltrac.ini")));
}

// The notes' colour and font read from the settings file reach the note areas of pages made
// before the files were read and of pages made later alike.
void PagesOnDemandTest::notesOptionsAsReadReachPagesMadeBeforeAndAfter() {
    const auto writeBook = [](Harness& h) {
        WriteBook(h);
        h.WriteFile(QStringLiteral("Veltrac.ini"),
                    h.ReadFile(QStringLiteral("Veltrac.ini"))
                        << QStringLiteral("[OPTIONS NOTES]")
                        << QStringLiteral("Couleur du Fond=255")
                        << QStringLiteral("Taille de la Police de caractéres=14"));
    };
    Harness onDemand;
    writeBook(onDemand);
    onDemand.Start();
    Harness atStart;
    writeBook(atStart);
    StartWithEveryPageMade(atStart);

    QCOMPARE(Seen(onDemand), Seen(atStart));
    for (Harness* h : {&onDemand, &atStart}) {
        for (int k = 1; k <= kNoteCount; ++k) {
            const auto* memo = h->Find<QPlainTextEdit>(QStringLiteral("Memo%1").arg(k));
            QCOMPARE(memo->palette().color(QPalette::Base), QColor(Qt::red));
            QCOMPARE(memo->font().pointSize(), 14);
        }
    }
}

// A note never opened is saved as the notes file held it, typing on the page shown saved with
// it; the buffer page is made by a print, holding the file's lines.
void PagesOnDemandTest::pagesNeverOpenedAreSavedAsRead() {
    Harness h;
    WriteBook(h);
    const QStringList read = h.ReadFile(QStringLiteral("Notes.not"));
    h.Start();

    auto* memo = h.form->findChild<TNoteTextEdit*>(QStringLiteral("Memo1"));
    QTextCursor typing(memo->document());
    typing.movePosition(QTextCursor::End);
    typing.insertText(QStringLiteral("et une de plus"));
    h.form->Saver().Save();
    QStringList expected = read;
    expected.insert(3, QStringLiteral("N1!et une de plus"));
    QCOMPARE(h.ReadFile(QStringLiteral("Notes.not")), expected);
    QVERIFY(!PageNamed(h, QStringLiteral("TabSheet3"))->Made());

    QVERIFY(!PageNamed(h, QStringLiteral("TabSheet10"))->Made());
    h.form->Imprime(2);
    QVERIFY(PageNamed(h, QStringLiteral("TabSheet10"))->Made());
    const auto* buffer = h.form->findChild<QPlainTextEdit*>(QStringLiteral("MemoMemoire"));
    QCOMPARE(buffer->toPlainText().split(QLatin1Char('\n')), read);
}

// A long paragraph in the notes file is, on a page never opened as on one opened, the lines
// its text area displays: in the notes file, in the all-notes view and in print.
void PagesOnDemandTest::pagesNeverOpenedGiveTheLinesTheirAreasDisplay() {
    const QString paragraph = QStringLiteral(
        "Penser à appeler le garage pour le contrôle technique de la voiture avant la fin du "
        "mois, puis aller à la mairie prendre les papiers et régler enfin la facture");
    QCOMPARE(paragraph.size(), 159);
    const auto write = [&paragraph](Harness& h) {
        WriteBook(h);
        h.WriteFile(
            QStringLiteral("Notes.not"),
            {QStringLiteral("N1!court"), QStringLiteral("N3!") + paragraph, QStringLiteral("N3!"),
             QStringLiteral("N3!fin"), QStringLiteral("N7!") + paragraph});
    };
    Harness onDemand;
    write(onDemand);
    onDemand.Start();
    Harness atStart;
    write(atStart);
    StartWithEveryPageMade(atStart);

    QStringList saved[2];
    QString viewed[2];
    std::vector<std::string> printed[2];
    int i = 0;
    for (Harness* h : {&onDemand, &atStart}) {
        h->form->Saver().Save();
        saved[i] = h->ReadFile(QStringLiteral("Notes.not"));
        h->form->SbtVisutexteClick();
        viewed[i] = h->form->findChild<QPlainTextEdit*>(QStringLiteral("RichEdit1"))->toPlainText();
        h->form->Imprime(3);
        QCOMPARE(h->printer.jobs.size(), std::size_t{1});
        printed[i] = h->printer.jobs.front();
        ++i;
    }
    QVERIFY(!PageNamed(onDemand, QStringLiteral("TabSheet3"))->Made());
    QVERIFY(!PageNamed(onDemand, QStringLiteral("TabSheet7"))->Made());
    QCOMPARE(saved[0], saved[1]);
    QCOMPARE(viewed[0], viewed[1]);
    QVERIFY(printed[0] == printed[1]);
    // The paragraph is several lines of whole words, which together give it back.
    const QStringList third = saved[0].filter(QStringLiteral("N3!"));
    QVERIFY2(third.size() > 3, qPrintable(third.join(QLatin1Char('|'))));
    QCOMPARE(third.back(), QStringLiteral("N3!fin"));
    QString joined;
    for (int line = 0; line < third.size() - 2; ++line) {
        joined += third[line].mid(3);
    }
    QCOMPARE(joined, paragraph);
    QCOMPARE(saved[0].filter(QStringLiteral("N7!")).size(), third.size() - 2);
}

QTEST_MAIN(PagesOnDemandTest)
#include "PagesOnDemandTest.moc"
