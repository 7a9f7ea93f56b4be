// Whether a close of the main window goes through, on a bare window that asks its closer as
// the main window does: saved, or not saved and then kept open or closed with a recovery copy
// at the user's word, or asked while a box is open and carried out once it is over.
#include "DateFixture.h"
#include "Fakes.h"
#include "core/FileSession.h"
#include "ui/NoteBookController.h"
#include "ui/NotesSaver.h"
#include "ui/WindowCloser.h"

#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <functional>
#include <optional>

using namespace veltrac;
using namespace veltrac::test;

namespace {

// A window whose close event asks its closer, and which records each answer.
class TClosingWindow final : public QWidget {
public:
    void closeEvent(QCloseEvent* event) override {
        const bool closes = closer->MayClose();
        event->setAccepted(closes);
        decisions << closes;
        if (closes && onClosed) {
            onClosed();
        }
    }
    TWindowCloser* closer = nullptr;
    QList<bool> decisions;
    std::function<void()> onClosed;
};

enum class TSave { Works, Fails };
enum class TCopies { Folder, NoFolder, Unusable };

// The data folder, the recovery root, a book with something in it, its saver and the window.
struct Closing {
    explicit Closing(TCopies copies) : files(dir.path().toStdString(), RecoveryRoot(copies)) {
        notes.SetTitle(3, "Garage");
        QObject::connect(&saver, &TNotesSaver::heldByFiles, [this] { ++held; });
        QObject::connect(&saver, &TNotesSaver::keptElsewhere, [this] { ++kept; });
        window.closer = &closer;
    }
    std::string RecoveryRoot(TCopies copies) const {
        switch (copies) {
            case TCopies::Folder:
                return recovery.path().toStdString();
            case TCopies::NoFolder:
                return {};
            case TCopies::Unusable: {
                // A file where the folder should be: no copy can be made there, even by root.
                const QString file = recovery.filePath(QStringLiteral("not-a-folder"));
                QFile(file).open(QIODevice::WriteOnly);
                return file.toStdString();
            }
        }
        return {};
    }
    QStringList Copies() const {
        return QDir(recovery.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
    QTemporaryDir recovery;
    TFileSession files;
    DateFixture date;
    Journal journal;
    FakeDialogs dialogs{journal};
    TNoteBookController notes{date.dates};
    TNotesSaver saver{notes, files, dialogs};
    TClosingWindow window;
    TWindowCloser closer{window, saver, dialogs};
    int held = 0;  // heldByFiles told
    int kept = 0;  // keptElsewhere told
};

// An expected entry ending in "*" stands for any entry that begins with the rest.
bool SameJournal(const QStringList& actual, const QStringList& expected) {
    if (actual.size() != expected.size()) {
        return false;
    }
    for (qsizetype i = 0; i < actual.size(); ++i) {
        const QString& want = expected[i];
        const bool same = want.endsWith(QLatin1Char('*')) ? actual[i].startsWith(want.chopped(1))
                                                          : actual[i] == want;
        if (!same) {
            return false;
        }
    }
    return true;
}

QStringList ToQtList(const Journal& journal) {
    QStringList out;
    for (const std::string& entry : journal) {
        out << QString::fromStdString(entry);
    }
    return out;
}

}  // namespace

Q_DECLARE_METATYPE(TSave)
Q_DECLARE_METATYPE(TCopies)

class WindowCloserTest : public QObject {
    Q_OBJECT

private slots:
    void aCloseGoesThroughOnlyWithTheNotesSafe_data();
    void aCloseGoesThroughOnlyWithTheNotesSafe();
};

void WindowCloserTest::aCloseGoesThroughOnlyWithTheNotesSafe_data() {
    QTest::addColumn<TSave>("save");
    QTest::addColumn<TCopies>("copies");
    QTest::addColumn<QList<bool>>("answers");    // the user's, to the boxes that ask
    QTest::addColumn<int>("closesInABox");       // closes asked while a box is open (0: none)
    QTest::addColumn<QList<bool>>("decisions");  // each close event's, in order
    // What the user is told: %1 the data folder, %2 the recovery root, %3 the copy made.
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<int>("held");  // times the files were told to hold the window's notes
    QTest::addColumn<int>("kept");  // times a copy was told to hold them

    const QString cannotSave = QStringLiteral("Error:Impossible de créer le fichier %1/Notes.not");
    const QString ask = QStringLiteral(
        "Confirm:Fermer Veltrac quand même ? Vos notes et vos réglages seront gardés dans le "
        "dossier %2, d'où vous pourrez les reprendre.");
    const QString keptIn =
        QStringLiteral("Message:Vos notes et vos réglages ont été gardés dans le dossier :\r%3");
    const QString cannotCopy = QStringLiteral("Error:Impossible de créer le fichier %2/*");

    QTest::newRow("saved: closes") << TSave::Works << TCopies::Folder << QList<bool>{} << 0
                                   << QList<bool>{true} << QStringList{} << 1 << 0;
    QTest::newRow("not saved, the user keeps it open")
        << TSave::Fails << TCopies::Folder << QList<bool>{false} << 0 << QList<bool>{false}
        << QStringList{cannotSave, ask} << 0 << 0;
    QTest::newRow("not saved, closed anyway: a copy keeps the notes")
        << TSave::Fails << TCopies::Folder << QList<bool>{true} << 0 << QList<bool>{false, true}
        << QStringList{cannotSave, ask, keptIn} << 0 << 1;
    QTest::newRow("not saved, nowhere to keep a copy: stays open, nothing asked")
        << TSave::Fails << TCopies::NoFolder << QList<bool>{true} << 0 << QList<bool>{false}
        << QStringList{cannotSave} << 0 << 0;
    QTest::newRow("not saved, the copy fails too: stays open")
        << TSave::Fails << TCopies::Unusable << QList<bool>{true} << 0 << QList<bool>{false}
        << QStringList{cannotSave, ask, cannotCopy} << 0 << 0;
    QTest::newRow("asked while a box is open: closes, saved, once the box is over")
        << TSave::Works << TCopies::Folder << QList<bool>{} << 1 << QList<bool>{false, true}
        << QStringList{} << 1 << 0;
    QTest::newRow("asked twice while a box is open: one close, one save")
        << TSave::Works << TCopies::Folder << QList<bool>{} << 2 << QList<bool>{false, false, true}
        << QStringList{} << 1 << 0;
}

void WindowCloserTest::aCloseGoesThroughOnlyWithTheNotesSafe() {
    QFETCH(TSave, save);
    QFETCH(TCopies, copies);
    QFETCH(QList<bool>, answers);
    QFETCH(int, closesInABox);
    QFETCH(QList<bool>, decisions);
    QFETCH(QStringList, told);
    QFETCH(int, held);
    QFETCH(int, kept);

    Closing c(copies);
    if (save == TSave::Fails) {
        QDir(c.dir.path()).mkdir(QStringLiteral("Notes.not"));  // cannot be replaced by a file
    }
    c.dialogs.answers = std::deque<bool>(answers.begin(), answers.end());
    c.window.show();

    if (closesInABox == 0) {
        c.window.close();
        QVERIFY(c.journal.empty());  // no box inside the close itself
    } else {
        // The program's main loop, and a box's own loop inside it where the closes arrive.
        QEventLoop main;
        c.window.onClosed = [&main] { main.quit(); };
        std::optional<int> savedInTheBox;
        QTimer::singleShot(0, &main, [&] {
            QEventLoop box;
            QTimer::singleShot(0, &box, [&] {
                for (int i = 0; i < closesInABox; ++i) {
                    c.window.close();
                }
                savedInTheBox = c.held;
                box.quit();
            });
            box.exec();
        });
        QTimer::singleShot(60000, &main, &QEventLoop::quit);  // a net should it never close
        main.exec();
        QCOMPARE(savedInTheBox, std::optional<int>(0));  // nothing saved while the box is open
    }

    // The copy's folder is known once it is made.
    const auto expected = [&c, &told] {
        const QStringList made = c.Copies();
        const QString copy =
            made.size() == 1 ? QDir(c.recovery.path()).filePath(made[0]) : QString();
        const QString root = QString::fromStdString(c.files.RecoveryRoot().string());
        QStringList entries = told;
        for (QString& entry : entries) {
            entry = entry.replace(QStringLiteral("%1"), c.dir.path())
                        .replace(QStringLiteral("%2"), root)
                        .replace(QStringLiteral("%3"), copy);
        }
        return entries;
    };
    // The boxes come once the close is over: waited for, not timed.
    QTRY_VERIFY2(SameJournal(ToQtList(c.journal), expected()),
                 qPrintable(ToQtList(c.journal).join(QStringLiteral(" | "))));
    QCoreApplication::processEvents();
    QVERIFY(SameJournal(ToQtList(c.journal), expected()));  // and nothing after them
    const QStringList copiesMade = c.Copies();

    QCOMPARE(c.window.decisions, decisions);
    QCOMPARE(c.window.isVisible(), !decisions.last());
    QCOMPARE(c.held, held);
    QCOMPARE(c.kept, kept);
    // Saved: the settings file holds the book; else the data folder is left as it was.
    const QStringList settings = [&c] {
        QFile file(c.dir.filePath(QStringLiteral("Veltrac.ini")));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).split("\r\n")
                                              : QStringList();
    }();
    QCOMPARE(settings.contains(QStringLiteral("Titre 3=Garage")), save == TSave::Works);
    // A copy is made only when the user closes anyway, and holds the book.
    QCOMPARE(copiesMade.size(), kept);
    if (kept == 1) {
        QFile copied(c.recovery.filePath(copiesMade[0] + QStringLiteral("/Veltrac.ini")));
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QVERIFY(copied.readAll().contains("Titre 3=Garage\r\n"));
    }
}

QTEST_MAIN(WindowCloserTest)
#include "WindowCloserTest.moc"
