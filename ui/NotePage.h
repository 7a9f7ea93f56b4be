#pragma once

#include <QWidget>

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
// text. The seven pages differ only by their number.
class TNotePage : public QWidget {
    Q_OBJECT
public:
    TNotePage(int note, const TEzDateEnvironment& dateEdits, QWidget* parent = nullptr);

    int Note() const { return note_; }
    // The note's text as its area displays it, one entry a line.
    std::vector<std::string> Lines() const;
    TTitleEdit* Titre;
    QToolButton* Sbtsup;
    QLineEdit* Edit;
    TEzDateEdit* DatN;
    TNoteTextEdit* Memo;

private:
    int note_;
};

}  // namespace veltrac::ui
