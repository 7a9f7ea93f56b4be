#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace veltrac {
class TEzDateEdit;
}

namespace veltrac::ui {

class TNoteTextEdit;
class TTitleEdit;

// The controls of one note's page: title, erase button, hidden days-left field, due date and
// text. The seven pages differ only by their number.
class TNotePage : public QWidget {
    Q_OBJECT
public:
    TNotePage(int note, QWidget* parent = nullptr);

    int Note() const { return note_; }
    TTitleEdit* Titre;
    QToolButton* Sbtsup;
    QLineEdit* Edit;
    TEzDateEdit* DatN;
    TNoteTextEdit* Memo;

private:
    int note_;
};

}  // namespace veltrac::ui
