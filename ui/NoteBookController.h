#pragma once

#include "core/NoteBook.h"
#include "core/Recovery.h"
#include "ui/text/NoteParagraphs.h"

#include <QObject>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace veltrac {

class TNoteTextEdit;

// What changed in a note, or in the values the pages share.
enum class TNoteField { Title, DueDate, Text, DaysLeft, Highlight };
enum class TSharedField { ReferenceDate, Reminder, PrintCaptions };

// Owns the note book. Every change goes through it: it changes the book, then tells what
// changed (noteChanged, sharedChanged, optionsChanged), and what the user changed is also an
// edit (edited), which the draft of unsaved typing follows. The controls show what they are
// told, and a control made later starts from the book: no control is written by hand after a
// change.
// A note's text belongs to its page's text area once the page is made (AttachArea); until
// then the controller keeps it (TNoteParagraphs). Either gives the lines the area displays.
class TNoteBookController final : public QObject {
    Q_OBJECT
public:
    explicit TNoteBookController(const TDateText& dates, QObject* parent = nullptr);

    // The book's values. A note's lines are as last brought up to date (WithDisplayedLines).
    const TNoteBook& Book() const { return book_; }
    // The book, every note's lines brought up to the lines its text area displays (or would).
    const TNoteBook& WithDisplayedLines();
    // What the window holds, for the draft of unsaved typing.
    TUnsavedState UnsavedState() const;

    // The paragraphs of a note whose page is not made yet.
    const std::vector<std::string>& StoredText(int note) const;
    // A note page made: its area holds the note's text from now on, and shows the texts the
    // controller is given for it (noteChanged Text).
    void AttachArea(int note, const TNoteTextEdit& area);

    // The user's edits (each one is an edit).
    void SetTitle(int note, const std::string& title);
    // A due date changed re-marks its page, unless the text is not a date yet.
    void SetDueDate(int note, const std::string& date);
    void SetReferenceDate(const std::string& date);
    // Typing in a note's area: only an edit, the area shows it already.
    void TextEdited(int note);
    void ChooseReminder(int index);
    void SetNoteColour(TColor colour);
    void SetNoteFont(const std::string& name, TColor colour, int size);
    void EraseNote(int note);
    void EraseAllNotes();

    // The program's own changes (not edits).
    // The files' values (what `read` put in the book), every note's lines as the texts.
    void Load(const std::function<void(TNoteBook&)>& read);
    // `change` runs on the book (normalisation, a due-date flow); what it changed is told
    // once it is over, even when it raises. A due date it changed re-marks its page when
    // `recheckDueDates` is set.
    void Change(const std::function<void(TNoteBook&)>& change, bool recheckDueDates);
    // A page's highlight, as the flows set it.
    void SetHighlight(int note, bool on);
    void RefreshPrintCaptions();

signals:
    void noteChanged(int note, veltrac::TNoteField field);
    void sharedChanged(veltrac::TSharedField field);
    void optionsChanged();
    void edited();

private:
    // The values that are told when they change (all but the texts).
    struct TValues {
        std::array<std::string, kNoteCount> titles;
        std::array<std::string, kNoteCount> dueDates;
        std::array<std::string, kNoteCount> daysLeft;
        std::array<bool, kNoteCount> highlights{};
        std::string referenceDate;
        std::string reminder;
        int reminderIndex = -1;
        std::string reminderCaption;
        TColor colour = 0;
        std::string fontName;
        TColor fontColour = 0;
        int fontSize = 0;
        std::array<std::string, kNoteCount> printCaptions;
    };
    TValues Values() const;
    void TellChanges(const TValues& before, bool recheckDueDates);
    void RecheckHighlight(int note);
    // A note's new text (empty, or as read), told to its area if it has one.
    void SetText(int note, std::vector<std::string> paragraphs);
    TNoteParagraphs& Stored(int note) { return stored_.at(static_cast<std::size_t>(note - 1)); }

    TNoteBook book_;
    std::array<TNoteParagraphs, kNoteCount> stored_;
    std::array<const TNoteTextEdit*, kNoteCount> areas_{};
};

}  // namespace veltrac
