#pragma once

#include "ui/LazyPage.h"
#include "ui/NoteBookController.h"

#include <string>
#include <vector>

class QLineEdit;
class QToolButton;

namespace veltrac {
class TEzDateEdit;
struct TEzDateEnvironment;
}  // namespace veltrac

namespace veltrac {

class TNoteTextEdit;
class TTitleEdit;

// The controls of one note's page: title, erase button, hidden days-left field, due date and
// text. The seven pages differ only by their number. The controls are made when the page is
// first shown (TLazyPage); they then show the note as the book holds it, the text area takes
// the note's text over, and the page shows each change of its note the controller tells of.
class TNotePage : public TLazyPage {
    Q_OBJECT
public:
    TNotePage(int note, TNoteBookController& notes, const TEzDateEnvironment& dateEdits,
              QWidget* parent = nullptr);

    int Note() const { return note_; }

    // The note's text as its area displays it, one entry a line (the page must be made).
    std::vector<std::string> Lines() const;
    // Gives the text area the book's colour and font (the page must be made): the one place
    // the note areas take them, when made and from the window's ChargerOptionsNotes.
    void ShowOptions();
    // Null until the page is made.
    TTitleEdit* Titre = nullptr;
    QToolButton* Sbtsup = nullptr;
    QLineEdit* Edit = nullptr;
    TEzDateEdit* DatN = nullptr;
    TNoteTextEdit* Memo = nullptr;

protected:
    void MakeControls() override;

private:
    // Shows the book's value of a field without the fields' change handlers.
    void Show(TNoteField field);

    int note_;
    TNoteBookController& notes_;
    const TEzDateEnvironment& dateEdits_;
};

}  // namespace veltrac
