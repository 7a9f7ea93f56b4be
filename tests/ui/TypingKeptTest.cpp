// What the user types reaches the files whatever happens: every way text arrives keeps only
// what the files can hold, a save never fails on a character, unsaved typing waits in a draft,
// and a close is never dropped nor carried out before the box it met.
#include "Harness.h"

#include "app/StopSave.h"
#include "core/Recovery.h"
#include "dateedit/EzDateEdit.h"
#include "platform/StandardDialogs.h"
#include "ui/text/Cp1252Validator.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest>
#include <functional>

using namespace veltrac;
using namespace veltrac::test;

namespace {

int g_refusals = 0;
void CountRefusal() {
    ++g_refusals;
}

// Sends one key press and release carrying `text` (a character, or an emoji's two halves).
void Key(QWidget* widget, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
}

// Types a text one character (one code point) at a time.
void TypeEach(QWidget* widget, const QString& text) {
    const auto codePoints = text.toUcs4();
    for (const char32_t c : codePoints) {
        Key(widget, QString::fromUcs4(&c, 1));
    }
}

void Commit(QWidget* widget, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(widget, &event);
}

void Drop(QPlainTextEdit* memo, const QString& text) {
    QMimeData data;
    data.setText(text);
    const QPointF at(memo->viewport()->rect().bottomRight());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(memo->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(memo->viewport(), &drop);
}

// The ways text reaches a note.
using TInsert = std::function<void(QPlainTextEdit*, const QString&)>;

QString Raw(const QPlainTextEdit* memo) {
    return memo->document()->toRawText();
}

bool Exists(const std::filesystem::path& path) {
    return std::filesystem::exists(path);
}

// The program's main loop, which the test's own steps do not run in: `step` runs inside it,
// and the loop runs until quit (with a generous net should it never be).
struct MainLoop {
    void Run(const std::function<void()>& step) {
        QTimer::singleShot(0, &loop, step);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QEventLoop loop;
};

QString ReadAll(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

}  // namespace

Q_DECLARE_METATYPE(TInsert)

class TypingKeptTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        g_refusals = 0;
        RefusalSound() = &CountRefusal;
    }

    void aNoteKeepsWhatTheFileCanHold_data();
    void aNoteKeepsWhatTheFileCanHold();
    void undoAndRedoNeverBringBackWhatWasRefused();
    void titleAndDateFieldsFollowTheSameRule();
    void aSaveWritesWhatTheFilesCannotHoldAsQuestionMarks();
    void unsavedTypingWaitsInADraft();
    void aStopCopyReplacesTheDraft();
    void aCloseWaitsForTheBoxItMet();
    void aFailedCloseSaysWhyOnceTheCloseIsOver();
};

void TypingKeptTest::aNoteKeepsWhatTheFileCanHold_data() {
    QTest::addColumn<TInsert>("insert");
    QTest::newRow("keys") << TInsert(
        [](QPlainTextEdit* memo, const QString& text) { TypeEach(memo, text); });
    QTest::newRow("input method") << TInsert(
        [](QPlainTextEdit* memo, const QString& text) { Commit(memo, text); });
    QTest::newRow("paste") << TInsert([](QPlainTextEdit* memo, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        memo->paste();
    });
    QTest::newRow("drop") << TInsert(
        [](QPlainTextEdit* memo, const QString& text) { Drop(memo, text); });
    QTest::newRow("screen reader") << TInsert([](QPlainTextEdit* memo, const QString& text) {
        QAccessibleInterface* area = QAccessible::queryAccessibleInterface(memo);
        QVERIFY(area != nullptr && area->editableTextInterface() != nullptr);
        area->editableTextInterface()->insertText(0, text);
    });
    QTest::newRow("program") << TInsert(
        [](QPlainTextEdit* memo, const QString& text) { memo->setPlainText(text); });
}

void TypingKeptTest::aNoteKeepsWhatTheFileCanHold() {
    QFETCH(TInsert, insert);
    Harness h;
    h.WriteFile(QStringLiteral("Notes.not"), {});
    h.Start();
    auto* memo = h.Find<QPlainTextEdit>(QStringLiteral("Memo1"));
    memo->setFocus();

    // Joiners go silently; the emoji is refused and heard once.
    insert(memo, QStringLiteral("a\u200cb\u200dc\u00a0d\U0001F600e"));
    QCOMPARE(Raw(memo), QStringLiteral("abc\u00a0de"));
    QCOMPARE(g_refusals, 1);

    memo->clear();
    insert(memo, QStringLiteral("x\u200by\u2060z\ufe0f"));  // nothing visible refused
    QCOMPARE(Raw(memo), QStringLiteral("xyz"));
    QCOMPARE(g_refusals, 1);

    // The close ends, and the letters around the refused characters are saved.
    memo->setPlainText(QString());
    // The non-breaking space is saved as one.
    insert(memo, QStringLiteral("\u00e9t\u00e9\u200d\u00a0\U0001F31E!"));
    QVERIFY(h.form->close());
    QCOMPARE(h.ReadFile(QStringLiteral("Notes.not")), QStringList{QStringLiteral("N1!été\u00a0!")});
}

void TypingKeptTest::undoAndRedoNeverBringBackWhatWasRefused() {
    Harness h;
    h.WriteFile(QStringLiteral("Notes.not"), {});
    h.Start();
    auto* memo = h.Find<QPlainTextEdit>(QStringLiteral("Memo1"));
    memo->setFocus();
    TypeEach(memo, QStringLiteral("ab"));
    memo->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("c\U0001F600d"));
    memo->paste();
    QCOMPARE(Raw(memo), QStringLiteral("cd"));
    memo->undo();
    QCOMPARE(Raw(memo), QStringLiteral("ab"));
    memo->redo();
    QCOMPARE(Raw(memo), QStringLiteral("cd"));
}

void TypingKeptTest::titleAndDateFieldsFollowTheSameRule() {
    Harness h;
    h.WriteFile(QStringLiteral("Notes.not"), {});
    h.Start();
    auto* titre = h.Find<QLineEdit>(QStringLiteral("Titre1"));
    titre->setFocus();
    titre->clear();
    TypeEach(titre, QStringLiteral("a\u200cb\U0001F600"));
    QCOMPARE(titre->text(), QStringLiteral("ab"));
    QCOMPARE(g_refusals, 1);
    Commit(titre, QStringLiteral("c\u200dd"));
    QCOMPARE(titre->text(), QStringLiteral("abcd"));
    QCOMPARE(g_refusals, 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("e\u2713f"));
    QTest::keyClick(titre, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(titre->text(), QStringLiteral("abcdef"));
    QCOMPARE(g_refusals, 2);

    auto* date = h.Find<TEzDateEdit>(QStringLiteral("DatN1"));
    date->setFocus();
    date->clear();
    TypeEach(date, QStringLiteral("1\u200d/\U0001F6005"));
    QCOMPARE(date->text(), QStringLiteral("1/5"));
    QCOMPARE(g_refusals, 3);
    Commit(date, QStringLiteral("/\u200c03"));
    QCOMPARE(date->text(), QStringLiteral("1/5/03"));
    QCOMPARE(g_refusals, 3);
}

void TypingKeptTest::aSaveWritesWhatTheFilesCannotHoldAsQuestionMarks() {
    Harness h;
    h.WriteFile(QStringLiteral("Veltrac.ini"), Settings());  // nothing due
    h.WriteFile(QStringLiteral("Notes.not"), {});
    h.Start();
    // A font of another script, chosen in the font dialog: its name cannot be written.
    h.standardDialogs.fontAnswer =
        TFontChoice{QFont(QStringLiteral("\u6587\u6cc9")), QColor(Qt::black)};
    h.form->PanFontClick();
    h.journal.clear();

    h.form->Btvalidation1Click();
    h.form->Btvalidation1Click();

    const QString told = QStringLiteral(
        "Message:Certains caractères ne peuvent pas être enregistrés dans les fichiers de "
        "Veltrac : ils y ont été remplacés par « ? ».");
    QCOMPARE(ToQt(h.journal).count(told), 1);  // once
    QVERIFY(h.ReadFile(QStringLiteral("Veltrac.ini"))
                .contains(QStringLiteral("Police de caractéres=??")));
    QVERIFY(h.form->close());  // never a save that cannot end
}

void TypingKeptTest::unsavedTypingWaitsInADraft() {
    Harness h;
    h.WriteFile(QStringLiteral("Veltrac.ini"), Settings());  // nothing due
    h.WriteFile(QStringLiteral("Notes.not"), {QStringLiteral("N1!lait")});
    h.Start();
    const std::filesystem::path draft =
        DraftFolder(h.recovery.path().toStdString(), h.dir.path().toStdString());
    auto* memo = h.Find<QPlainTextEdit>(QStringLiteral("Memo1"));
    memo->setFocus();
    QVERIFY(!Exists(draft));  // what was read is no unsaved typing

    // A moment after the last key the draft holds the typing.
    memo->moveCursor(QTextCursor::Start);
    memo->moveCursor(QTextCursor::EndOfLine);
    // The non-breaking space stays one (the area's plain text would make it a space).
    TypeEach(memo, QStringLiteral(" et\u00a0pain"));
    QVERIFY(!Exists(draft));
    QCOMPARE(h.delays.made.size(), std::size_t{1});
    QCOMPARE(h.delays.made.front()->milliseconds, 2000);
    QCOMPARE(h.delays.RunOut(), 1);
    // Written by the keeper's own thread: waited for, not timed.
    QTRY_VERIFY(Exists(draft / "Notes.not"));
    QTRY_COMPARE(ReadAll(draft / "Notes.not"), QStringLiteral("N1!lait et\u00a0pain\r\n"));
    QCOMPARE(h.ReadFile(QStringLiteral("Notes.not")), QStringList{QStringLiteral("N1!lait")});

    // A validation saves: the draft goes.
    h.form->Btvalidation1Click();
    QVERIFY(!Exists(draft));

    // Typing taken back to what is saved leaves no draft; going to the tray writes at once.
    TypeEach(memo, QStringLiteral("!"));
    QTest::keyClick(memo, Qt::Key_Backspace);
    h.form->SbtMinimiserClick();
    QVERIFY(!Exists(draft));
    h.form->ShowMainWindow();

    // An erased note is unsaved too, and so is a title.
    h.dialogs.answers = {true};
    h.Find<QToolButton>(QStringLiteral("SbtsupN1"))->click();
    h.Find<QLineEdit>(QStringLiteral("Titre2"))->setText(QStringLiteral("Garage"));
    h.form->SbtMinimiserClick();
    QVERIFY(Exists(draft / "Notes.not"));
    QCOMPARE(ReadAll(draft / "Notes.not"), QString());
    QVERIFY(ReadAll(draft / "Veltrac.ini").contains(QStringLiteral("Titre 2=Garage\r\n")));
}

void TypingKeptTest::aStopCopyReplacesTheDraft() {
    Harness h;
    h.WriteFile(QStringLiteral("Veltrac.ini"), Settings());  // nothing due
    QDir(h.dir.path()).mkdir(QStringLiteral("Notes.not"));   // cannot be replaced by a file
    h.Start();
    const std::filesystem::path draft =
        DraftFolder(h.recovery.path().toStdString(), h.dir.path().toStdString());
    auto* memo = h.Find<QPlainTextEdit>(QStringLiteral("Memo2"));
    memo->setFocus();
    TypeEach(memo, QStringLiteral("tapé"));
    h.form->SbtMinimiserClick();
    QVERIFY(Exists(draft / "Notes.not"));

    // The validation fails: the draft stays, it is the only copy of the typing.
    h.form->ShowMainWindow();
    h.form->Btvalidation1Click();
    QVERIFY(Exists(draft / "Notes.not"));

    const std::filesystem::path copy = SaveOrKeepCopy(h.form->Saver(), h.files);
    QVERIFY(Exists(copy / "Notes.not"));
    QVERIFY(!Exists(draft));
}

void TypingKeptTest::aCloseWaitsForTheBoxItMet() {
    Harness h;
    h.WriteFile(QStringLiteral("Veltrac.ini"), Settings());  // nothing due
    h.WriteFile(QStringLiteral("Notes.not"),
                {QStringLiteral("N1!à effacer"), QStringLiteral("N2!à garder")});
    h.Start();
    h.journal.clear();
    // The close arrives while the erase confirmation is open, its loop running.
    bool closedInTheBox = true;
    h.dialogs.answers = {true};
    h.dialogs.whileOpen = [&h, &closedInTheBox] { closedInTheBox = h.form->close(); };
    MainLoop loop;
    QObject::connect(h.form.get(), &TForm1::Closed, &loop.loop, &QEventLoop::quit);
    loop.Run([&h] { h.Find<QToolButton>(QStringLiteral("SbtsupN1"))->click(); });

    // Back in the main loop the close is carried out, with the answered erase saved.
    QVERIFY(!closedInTheBox);
    QVERIFY(!h.form->isVisible());
    QCOMPARE(h.ReadFile(QStringLiteral("Notes.not")), QStringList{QStringLiteral("N2!à garder")});
    QCOMPARE(ToQt(h.journal).last(), QStringLiteral("TrayRemove"));
}

void TypingKeptTest::aFailedCloseSaysWhyOnceTheCloseIsOver() {
    Harness h;
    h.WriteFile(QStringLiteral("Veltrac.ini"), Settings());  // nothing due
    QDir(h.dir.path()).mkdir(QStringLiteral("Notes.not"));   // cannot be replaced by a file
    h.Start();
    h.journal.clear();
    MainLoop loop;
    // The user closes again while the error box is open: that close waits for the box, and
    // fails the same way once it is over.
    // The first close's error and question, then the waiting close's: the last one ends.
    int boxes = 0;
    std::function<void()> eachBox = [&] {
        if (++boxes == 1) {
            QVERIFY(!h.form->close());
        }
        if (boxes == 4) {
            loop.loop.quit();
        } else {
            h.dialogs.whileOpen = eachBox;
        }
    };
    h.dialogs.whileOpen = eachBox;
    bool closed = true;
    loop.Run([&h, &closed] {
        closed = h.form->close();
        QVERIFY(h.journal.empty());  // no box inside the close itself
    });

    QVERIFY(!closed);
    const QString error =
        QStringLiteral("Error:Impossible de créer le fichier %1/Notes.not").arg(h.dir.path());
    QCOMPARE(ToQt(h.journal),
             (QStringList{error, CloseAnywayQuestion(h), error, CloseAnywayQuestion(h)}));
    QVERIFY(h.form->isVisible());
    QVERIFY(h.tray.IsInstalled());
}

QTEST_MAIN(TypingKeptTest)
#include "TypingKeptTest.moc"
