// The note book's controller tells every change it makes, field by field, and counts the
// user's edits, not the program's own changes: a control that follows it is never left stale,
// and the draft follows exactly what the user changed.
#include "DateFixture.h"

#include "core/Echeances.h"
#include "ui/NoteBookController.h"

#include <QtTest>
#include <functional>

using namespace veltrac;
using namespace veltrac::test;
using namespace veltrac;

using TAction = std::function<void(TNoteBookController&)>;
// Needed so that addColumn and QFETCH can hold a std::function in a data row. It has to stand
// outside the anonymous namespace, since the macro specialises a Qt template.
Q_DECLARE_METATYPE(TAction)

namespace {

// The words returned here are half of the comparison: they must match, letter for letter, the
// lists written in the data rows, as in "note 3 title".
const char* FieldName(TNoteField field) {
    switch (field) {
        case TNoteField::Title:
            return "title";
        case TNoteField::DueDate:
            return "due date";
        case TNoteField::Text:
            return "text";
        case TNoteField::DaysLeft:
            return "days left";
        case TNoteField::Highlight:
            return "highlight";
    }
    // Reached only by a value that no case lists. No row expects "?", so such a field makes the
    // comparison fail and shows up in its output.
    return "?";
}

const char* SharedName(TSharedField field) {
    switch (field) {
        case TSharedField::ReferenceDate:
            return "reference date";
        case TSharedField::Reminder:
            return "reminder";
        case TSharedField::PrintCaptions:
            return "print captions";
    }
    return "?";
}

// A book as read: reference date 10/02/2003 (a few days before today, 14/02), a 2-day lead,
// note 3 titled and due on the 20th, note 5 empty and dated before the reference date.
void Read(TNoteBook& book) {
    // The dates are chosen against each other. 01/05 lies far beyond the lead, so a highlight can
    // change only on a note that Read or a row dates differently.
    book.Datejour = "10/02/2003";
    book.ChoisirRappel(1);
    for (int k = 1; k <= kNoteCount; ++k) {
        book.Note(k).Echeance = "01/05/2003";
        book.Note(k).Lignes = {"ligne"};
    }
    book.Note(3).Titre = "Dentiste";
    book.Note(3).Echeance = "20/02/2003";
    book.Note(5).Lignes.clear();
    book.Note(5).Echeance = "01/01/2003";
    book.ActualiserTitresImpression();
}

}  // namespace

// A single test body runs once per data row. The row gives the step to perform, the fields that
// must be told and the number of user edits; the body loads a fresh book, listens to the
// controller's signals, performs the step and compares.
class NoteBookControllerTest : public QObject {
    Q_OBJECT

private slots:
    void everyChangeIsTold_data();
    void everyChangeIsTold();
};

void NoteBookControllerTest::everyChangeIsTold_data() {
    QTest::addColumn<TAction>("action");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<int>("edits");
    QTest::newRow("a title typed")
        << TAction([](TNoteBookController& c) { c.SetTitle(3, "Docteur"); })
        << QStringList{"note 3 title"} << 1;
    // 11/02 is one day after the reference date 10/02, inside the 2-day lead, so the highlight
    // comes with the date. Two fields are told, but it is one edit.
    QTest::newRow("a due date typed, now within the lead")
        << TAction([](TNoteBookController& c) { c.SetDueDate(2, "11/02/2003"); })
        << QStringList{"note 2 due date", "note 2 highlight"} << 1;
    QTest::newRow("a due date not a date yet leaves the highlight")
        << TAction([](TNoteBookController& c) { c.SetDueDate(2, "31/02/2003"); })
        << QStringList{"note 2 due date"} << 1;
    // Moving the reference date tells that date alone: no days left and no highlight are expected
    // with it.
    QTest::newRow("the reference date picked")
        << TAction([](TNoteBookController& c) { c.SetReferenceDate("12/02/2003"); })
        << QStringList{"reference date"} << 1;
    QTest::newRow("a reminder chosen")
        << TAction([](TNoteBookController& c) { c.ChooseReminder(3); }) << QStringList{"reminder"}
        << 1;
    QTest::newRow("the notes' colour")
        << TAction([](TNoteBookController& c) { c.SetNoteColour(0x00FF00); })
        << QStringList{"options"} << 1;
    QTest::newRow("the notes' font")
        << TAction([](TNoteBookController& c) { c.SetNoteFont("DejaVu Sans", 0x000080, 12); })
        << QStringList{"options"} << 1;
    // The empty list matters as much as the count: typing must count as an edit without any field
    // being told in return.
    QTest::newRow("typing in a note's area")
        << TAction([](TNoteBookController& c) { c.TextEdited(4); }) << QStringList{} << 1;
    // Today is 14/02: erased notes are due on 17/03; the highlights wait for the next check.
    QTest::newRow("a note erased")
        << TAction([](TNoteBookController& c) { c.EraseNote(3); })
        << QStringList{"note 3 text", "note 3 due date", "note 3 title"} << 1;
    // Three loops build the list field by field, but the order is free because both sides are
    // sorted. Note 5 is expected under "text" even though Read left it without lines, and the
    // whole erasure is one edit.
    QStringList all;
    for (int k = 1; k <= kNoteCount; ++k) {
        all << QStringLiteral("note %1 text").arg(k);
    }
    for (int k = 1; k <= kNoteCount; ++k) {
        all << QStringLiteral("note %1 due date").arg(k);
    }
    for (int k = 1; k <= kNoteCount; ++k) {
        all << QStringLiteral("note %1 title").arg(k);
    }
    // The captions are told here but not when note 3 alone is erased.
    all << "print captions";
    QTest::newRow("every note erased")
        << TAction([](TNoteBookController& c) { c.EraseAllNotes(); }) << all << 1;
    // With the reference date at 18/02, note 3, due on 20/02, is exactly 2 days away and is the
    // one note to gain a highlight; those due on 01/05 stay out of reach.
    QStringList checked{"reference date"};
    for (int k = 1; k <= kNoteCount; ++k) {
        checked << QStringLiteral("note %1 days left").arg(k);
    }
    checked << "note 3 highlight";
    QTest::newRow("the start-up check, the program's own") << TAction([](TNoteBookController& c) {
        // This step sets the highlights itself and passes false. The normalisation row below sets
        // none, passes true, and still expects a highlight to be told.
        c.Change(
            [](TNoteBook& book) {
                book.Datejour = "18/02/2003";
                const TEcheances due = CalculerEcheances(book, 2);
                for (int k = 1; k <= kNoteCount; ++k) {
                    // Notes count from 1 and the result array from 0: note 3 reads due.due[2].
                    book.Note(k).Surligne = due.due[static_cast<std::size_t>(k - 1)];
                }
            },
            false);
    }) << checked << 0;
    // The empty note 5 is dated before the reference date: it takes that date, and so falls
    // within the lead.
    QTest::newRow("the start-up normalisation, the program's own")
        << TAction([](TNoteBookController& c) {
               c.Change([](TNoteBook& book) { book.NormaliserEcheances(); }, true);
           })
        << QStringList{"note 5 due date", "note 5 highlight"} << 0;
    // SetHighlight tells the field like any other change but leaves the edit count at 0.
    QTest::newRow("a highlight set by a flow")
        << TAction([](TNoteBookController& c) { c.SetHighlight(6, true); })
        << QStringList{"note 6 highlight"} << 0;
}

void NoteBookControllerTest::everyChangeIsTold() {
    QFETCH(TAction, action);
    QFETCH(QStringList, told);
    QFETCH(int, edits);
    DateFixture f;
    TNoteBookController controller(f.dates);
    // Loading comes before the connections, so whatever it tells is not mixed with what the step
    // tells.
    controller.Load(Read);

    QStringList actual;
    int edited = 0;
    // The receiver lives in the same thread, so these lambdas run during the step itself and the
    // lists are complete when it returns.
    connect(&controller, &TNoteBookController::noteChanged, this,
            [&actual](int note, TNoteField field) {
                actual << QStringLiteral("note %1 %2").arg(note).arg(FieldName(field));
            });
    connect(&controller, &TNoteBookController::sharedChanged, this,
            [&actual](TSharedField field) { actual << SharedName(field); });
    connect(&controller, &TNoteBookController::optionsChanged, this,
            [&actual] { actual << "options"; });
    connect(&controller, &TNoteBookController::edited, this, [&edited] { ++edited; });
    action(controller);

    // A field told twice counts once and order is ignored, so a row checks which fields are told,
    // not how often. The edit count gets no such tolerance and must match exactly.
    actual.removeDuplicates();
    QStringList expected = told;
    actual.sort();
    expected.sort();
    QCOMPARE(actual, expected);
    QCOMPARE(edited, edits);
}

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(NoteBookControllerTest)
#include "NoteBookControllerTest.moc"
