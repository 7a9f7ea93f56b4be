/*
 * Holds the note book and turns each change to it into signals. Single edits write a value and
 * signal it directly; wider changes take a snapshot with Values, run, then let TellChanges compare
 * and signal the differences. Note texts follow a separate path through SetText, because the
 * snapshot leaves them out. The signals carry a note number or a field but no value, so listeners
 * read the book, which is always updated before the signal. User edits end with edited(), while
 * Load and Change never emit it.
 */
#include "ui/NoteBookController.h"

#include "core/Echeances.h"
#include "ui/NoteArea.h"
#include "ui/text/NoteTextEdit.h"
#include "ui/text/TextAreaLines.h"
#include "ui/text/TitleEdit.h"

#include <optional>

namespace veltrac {

TNoteBookController::TNoteBookController(const TDateText& dates, QObject* parent)
    : QObject(parent), book_(dates) {}

// Refreshes Lignes for every note, from its area if it has one, otherwise by laying out the stored
// paragraphs. Lignes is not kept current between calls, so code that needs displayed lines must
// come through here.
const TNoteBook& TNoteBookController::WithDisplayedLines() {
    std::optional<TLineContext> unmade;
    for (int k = 1; k <= kNoteCount; ++k) {
        if (const TNoteTextEdit* area = areas_.at(static_cast<std::size_t>(k - 1))) {
            book_.Note(k).Lignes = DisplayedLines(*area);
            continue;
        }
        // Built at the first note without an area and reused for the others, since all share the
        // book's font; not built at all when every note has an area.
        if (!unmade) {
            unmade = NoteAreaContext(NoteAreaFont(book_));
        }
        Stored(k).WriteLines(*unmade, book_.Note(k).Lignes);
    }
    return book_;
}

// Fills a copy, so the book's own lines stay as they were.
TUnsavedState TNoteBookController::UnsavedState() const {
    // A note without an area holds its paragraphs: they stand as lines, without a text.
    TUnsavedState state{book_, {}};
    for (int k = 1; k <= kNoteCount; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        if (const TNoteTextEdit* area = areas_.at(i)) {
            // These lines may predate the latest typing; the area's whole text stands in for them.
            state.book.Note(k).Lignes.clear();
            state.texts.at(i) = AreaText(*area).toStdString();
        } else {
            state.book.Note(k).Lignes = stored_.at(i).Paragraphs();
        }
    }
    return state;
}

// Notes count from 1 and the arrays from 0: note 1 is at index 0, and note 0 throws out_of_range.
const std::vector<std::string>& TNoteBookController::StoredText(int note) const {
    return stored_.at(static_cast<std::size_t>(note - 1)).Paragraphs();
}

// Drops the stored paragraphs, so the area must have been filled from StoredText beforehand. The
// pointer is not owned and nothing here resets it: the area must live as long as its text may be
// asked for.
void TNoteBookController::AttachArea(int note, const TNoteTextEdit& area) {
    areas_.at(static_cast<std::size_t>(note - 1)) = &area;
    Stored(note).Set({});
}

// The text is stored before the signal, so StoredText returns it while listeners run. They must be
// connected directly: with an area attached, a queued listener would find the text already
// emptied.
void TNoteBookController::SetText(int note, std::vector<std::string> paragraphs) {
    Stored(note).Set(std::move(paragraphs));
    emit noteChanged(note, TNoteField::Text);
    // An area has shown the text: it holds it from now on.
    if (areas_.at(static_cast<std::size_t>(note - 1)) != nullptr) {
        Stored(note).Set({});
    }
}

void TNoteBookController::SetTitle(int note, const std::string& title) {
    book_.Note(note).Titre = title;
    emit noteChanged(note, TNoteField::Title);
    emit edited();
}

void TNoteBookController::SetDueDate(int note, const std::string& date) {
    book_.Note(note).Echeance = date;
    emit noteChanged(note, TNoteField::DueDate);
    // Runs after the date is stored and told, and may send a second signal, for the highlight.
    RecheckHighlight(note);
    emit edited();
}

void TNoteBookController::SetReferenceDate(const std::string& date) {
    book_.Datejour = date;
    emit sharedChanged(TSharedField::ReferenceDate);
    emit edited();
}

void TNoteBookController::TextEdited(int /*note*/) {
    emit edited();
}

void TNoteBookController::ChooseReminder(int index) {
    book_.ChoisirRappel(index);
    emit sharedChanged(TSharedField::Reminder);
    emit edited();
}

void TNoteBookController::SetNoteColour(TColor colour) {
    book_.CouleurFond = colour;
    emit optionsChanged();
    emit edited();
}

void TNoteBookController::SetNoteFont(const std::string& name, TColor colour, int size) {
    book_.PoliceNom = name;
    book_.PoliceCouleur = colour;
    book_.PoliceTaille = size;
    emit optionsChanged();
    emit edited();
}

// The erase commands change due dates but leave the highlights to the next check.
void TNoteBookController::EraseNote(int note) {
    const TValues before = Values();
    book_.EffacerNote(note);
    // Told even if the note was already empty, since texts are not compared.
    SetText(note, {});
    TellChanges(before, false);
    emit edited();
}

void TNoteBookController::EraseAllNotes() {
    const TValues before = Values();
    book_.EffacerToutesNotes();
    for (int k = 1; k <= kNoteCount; ++k) {
        SetText(k, {});
    }
    // Refreshed before the comparison, so that changed captions are told with the rest.
    book_.ActualiserTitresImpression();
    TellChanges(before, false);
    emit edited();
}

// Every note's text is replaced by its Lignes, including notes that `read` leaves alone. Texts are
// told before the other values, and an exception from `read` goes on to the caller once both are
// done.
void TNoteBookController::Load(const std::function<void(TNoteBook&)>& read) {
    const TValues before = Values();
    try {
        read(book_);
    } catch (...) {
        // What was read is shown even when reading failed.
        for (int k = 1; k <= kNoteCount; ++k) {
            SetText(k, book_.Note(k).Lignes);
        }
        TellChanges(before, true);
        throw;
    }
    for (int k = 1; k <= kNoteCount; ++k) {
        SetText(k, book_.Note(k).Lignes);
    }
    TellChanges(before, true);
}

// Lines that `change` alters in a note are not told, as only the values in TValues are compared.
void TNoteBookController::Change(const std::function<void(TNoteBook&)>& change,
                                 bool recheckDueDates) {
    const TValues before = Values();
    try {
        change(book_);
    } catch (...) {
        TellChanges(before, recheckDueDates);
        throw;
    }
    TellChanges(before, recheckDueDates);
}

// Signals even when the highlight already had this value.
void TNoteBookController::SetHighlight(int note, bool on) {
    book_.Note(note).Surligne = on;
    emit noteChanged(note, TNoteField::Highlight);
}

void TNoteBookController::RefreshPrintCaptions() {
    book_.ActualiserTitresImpression();
    emit sharedChanged(TSharedField::PrintCaptions);
}

void TNoteBookController::RecheckHighlight(int note) {
    // While the text is not a date (being typed), the highlight stays as it is.
    if (const auto highlight = HighlightAfterDueDateChange(book_, book_.Note(note).Echeance)) {
        SetHighlight(note, *highlight);
    }
}

// Copies the values, so the result still holds the old state after the book has changed.
TNoteBookController::TValues TNoteBookController::Values() const {
    TValues values;
    for (int k = 1; k <= kNoteCount; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const TNoteSlot& note = book_.Note(k);
        values.titles.at(i) = note.Titre;
        values.dueDates.at(i) = note.Echeance;
        values.daysLeft.at(i) = note.JoursRestants;
        values.highlights.at(i) = note.Surligne;
    }
    values.referenceDate = book_.Datejour;
    values.reminder = book_.Edval;
    values.reminderIndex = book_.RappelIndex;
    values.reminderCaption = book_.LibelleRappel;
    values.colour = book_.CouleurFond;
    values.fontName = book_.PoliceNom;
    values.fontColour = book_.PoliceCouleur;
    values.fontSize = book_.PoliceTaille;
    values.printCaptions = book_.TitresImpression;
    return values;
}

// The second snapshot is taken once, before any signal. A highlight changed by a recheck below is
// therefore not seen by the comparison; SetHighlight tells it itself.
void TNoteBookController::TellChanges(const TValues& before, bool recheckDueDates) {
    const TValues after = Values();
    // The shared values first: a due date told re-marks its page from the new reference date
    // and lead.
    if (after.referenceDate != before.referenceDate) {
        emit sharedChanged(TSharedField::ReferenceDate);
    }
    if (after.reminder != before.reminder || after.reminderIndex != before.reminderIndex ||
        after.reminderCaption != before.reminderCaption) {
        emit sharedChanged(TSharedField::Reminder);
    }
    // Due dates of all notes go first. If only note 3's date changed, noteChanged(3, DueDate) is
    // sent, then its highlight is rechecked when asked.
    for (int k = 1; k <= kNoteCount; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        if (after.dueDates.at(i) != before.dueDates.at(i)) {
            emit noteChanged(k, TNoteField::DueDate);
            if (recheckDueDates) {
                RecheckHighlight(k);
            }
        }
    }
    for (int k = 1; k <= kNoteCount; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        if (after.titles.at(i) != before.titles.at(i)) {
            emit noteChanged(k, TNoteField::Title);
        }
        if (after.daysLeft.at(i) != before.daysLeft.at(i)) {
            emit noteChanged(k, TNoteField::DaysLeft);
        }
        if (after.highlights.at(i) != before.highlights.at(i)) {
            emit noteChanged(k, TNoteField::Highlight);
        }
    }
    if (after.printCaptions != before.printCaptions) {
        emit sharedChanged(TSharedField::PrintCaptions);
    }
    // One signal covers the four options, however many of them changed.
    if (after.colour != before.colour || after.fontName != before.fontName ||
        after.fontColour != before.fontColour || after.fontSize != before.fontSize) {
        emit optionsChanged();
    }
}

}  // namespace veltrac
