#pragma once

#include <QPlainTextEdit>

namespace veltrac {

// The note text area. Whatever way text comes in (keys, input method, paste, middle-click,
// drop, a screen reader's edit, the program's own writes), the characters the notes file
// cannot hold are taken out by the rule of FilterCp1252: invisible ones silently, visible ones
// with the refusal sound. Its text is laid out by the note layout, for notes of any length.
class TNoteTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TNoteTextEdit(QWidget* parent = nullptr);

    // Shows a note as the files hold it, which has nothing to take out: a large note is not
    // read through once more.
    void ShowStoredText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // The last guard, for what no event brings (a screen reader's edit, the program's own
    // writes): what lands in the document is taken out again.
    void KeepWhatTheFileCanHold(int position, int removed, int added);

    bool filtering_ = false;
};

}  // namespace veltrac
