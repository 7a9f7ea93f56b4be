#pragma once

#include "ui/LazyPage.h"

#include <QString>
#include <string>
#include <vector>

class QLineEdit;
class QToolButton;

namespace veltrac {
class TEzDateEdit;
struct TEzDateEnvironment;
}  // namespace veltrac

namespace veltrac::ui {

class TNoteTextEdit;
class TTitleEdit;

// The controls of one note's page: title, erase button, hidden days-left field, due date and
// text. The seven pages differ only by their number. The controls are made when the page is
// first shown (TLazyPage); until then the page keeps the texts of its three fields, and the
// window's note book holds the note's text.
class TNotePage : public TLazyPage {
    Q_OBJECT
public:
    TNotePage(int note, const TEzDateEnvironment& dateEdits, QWidget* parent = nullptr);

    int Note() const { return note_; }
    // The title and due date shown without the fields' change handlers, and the hidden
    // days-left field's text; each Show says whether the text changed. Kept here until the
    // fields are made, which then start with them.
    bool ShowTitleQuietly(const QString& text);
    bool ShowDueDateQuietly(const QString& text);
    void ShowDaysLeft(const QString& text);

    // The note's text as its area displays it, one entry a line (the page must be made).
    std::vector<std::string> Lines() const;
    // Null until the page is made.
    TTitleEdit* Titre = nullptr;
    QToolButton* Sbtsup = nullptr;
    QLineEdit* Edit = nullptr;
    TEzDateEdit* DatN = nullptr;
    TNoteTextEdit* Memo = nullptr;

protected:
    void MakeControls() override;

private:
    int note_;
    const TEzDateEnvironment& dateEdits_;
    QString title_;
    QString dueDate_;
    QString daysLeft_;
};

}  // namespace veltrac::ui
