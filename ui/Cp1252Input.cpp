/*
 * Keeps text that Windows-1252 cannot hold out of two editors, a multi-line one for notes and a
 * one-line one with a length limit. The note editor filters each way in by itself: keys, input
 * method and pasted or dropped data. The title editor relies on a validator for every edit, and
 * handles keys and the paste shortcut first so that it can beep or shorten the text.
 */
#include "ui/Cp1252Input.h"

#include "core/Cp1252.h"
#include "ui/Cp1252Validator.h"
#include "ui/NoteDocumentLayout.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QValidator>

namespace veltrac::ui {

namespace {

bool IsStorable(const QString& text) {
    return IsCp1252Representable(text.toStdString());
}

}  // namespace

TNoteTextEdit::TNoteTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
    TNoteDocumentLayout::Install(*this).MeasureAhead();
}

void TNoteTextEdit::keyPressEvent(QKeyEvent* event) {
    // Shift+Enter would put a line separator inside the paragraph: make it a plain new line.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & Qt::ShiftModifier) && !isReadOnly()) {
        insertPlainText(QStringLiteral("\n"));
        return;
    }
    const QString text = event->text();
    // Control characters, such as those of Backspace or Ctrl shortcuts, are not printable and go
    // on to the base class untested.
    if (!text.isEmpty() && text.at(0).isPrint() && !IsStorable(text)) {
        QApplication::beep();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TNoteTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!IsStorable(event->commitString())) {
        QApplication::beep();
        // The event is rebuilt, not dropped, so that the composition text and the range to replace
        // survive when only some of the committed characters are refused.
        QInputMethodEvent filtered(event->preeditString(), event->attributes());
        filtered.setCommitString(KeepCp1252(event->commitString()), event->replacementStart(),
                                 event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&filtered);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void TNoteTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) {
        return;
    }
    QString text = source->text();
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // The pair has to go before the lone carriage return, or each Windows line end would become
    // two new lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QString kept = KeepCp1252(text);
    if (kept.size() != text.size()) {
        QApplication::beep();
    }
    insertPlainText(kept);
}

namespace {

// Refuses every edit that would add a foreign character or grow the text past the limit.
class TTitleValidator final : public QValidator {
public:
    TTitleValidator(int limit, QLineEdit* edit) : QValidator(edit), limit_(limit), edit_(edit) {}

    State validate(QString& input, int&) const override {
        if (!IsStorable(input)) {
            return Invalid;
        }
        // A text already over the limit can still be shortened. With a limit of 10 and 12
        // characters shown, an edit down to 11 passes and one up to 13 is refused.
        if (input.size() > limit_ && input.size() > edit_->text().size()) {
            return Invalid;
        }
        return Acceptable;
    }

private:
    int limit_;
    QLineEdit* edit_;
};

}  // namespace

TTitleEdit::TTitleEdit(int limit, QWidget* parent) : QLineEdit(parent), limit_(limit) {
    setValidator(new TTitleValidator(limit, this));
}

void TTitleEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        QString pasted = QGuiApplication::clipboard()->text();
        pasted = KeepCp1252(pasted.left(pasted.indexOf(QLatin1Char('\n'))));
        // The selection will be replaced, so its length counts as free: with a limit of 20, 18
        // characters and 3 selected, 5 fit. A text over the limit would give a negative number,
        // hence the floor of zero.
        const qsizetype room =
            std::max<qsizetype>(0, limit_ - (text().size() - selectedText().size()));
        if (pasted.size() > room) {
            pasted.truncate(room);
            QApplication::beep();
        }
        insert(pasted);
        return;
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.at(0).isPrint() && !isReadOnly()) {
        QString after = text();
        // Tries the key on a copy, since QLineEdit drops an invalid edit without a sound.
        // selectionStart() is -1 when nothing is selected; the key then goes in at the cursor.
        after.replace(selectionStart() < 0 ? cursorPosition() : selectionStart(),
                      selectedText().size(), typed);
        int pos = 0;
        if (validator()->validate(after, pos) == QValidator::Invalid) {
            QApplication::beep();
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace veltrac::ui
