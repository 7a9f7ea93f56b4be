#include "ui/text/NoteTextEdit.h"

#include "core/Cp1252.h"
#include "ui/text/Cp1252Validator.h"
#include "ui/text/NoteDocumentLayout.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace veltrac {

namespace {

// A run of characters to take out of a document, in document positions.
struct TForeignRun {
    int position;
    int length;
    bool lineSeparator;  // a line break inside a paragraph: it becomes a plain new line
};

}  // namespace

TNoteTextEdit::TNoteTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
    // The note layout first: the filter watches the document the area then holds.
    TNoteDocumentLayout::Install(*this).MeasureAhead();
    connect(document(), &QTextDocument::contentsChange, this,
            &TNoteTextEdit::KeepWhatTheFileCanHold);
}

namespace {

// What of `text` the file can hold; a refusal is heard.
QString Filtered(const QString& text) {
    TCp1252Filtered filtered = FilterCp1252(text);
    if (filtered.refused) {
        RefusalSound()();
    }
    return std::move(filtered.kept);
}

}  // namespace

void TNoteTextEdit::ShowStoredText(const QString& text) {
    const QScopedValueRollback<bool> stored(filtering_, true);
    setPlainText(text);
}

void TNoteTextEdit::keyPressEvent(QKeyEvent* event) {
    // Tab and Shift+Tab leave the note (the area moves the focus on); Ctrl+Tab types a tab.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (event->key() == Qt::Key_Tab && modifiers == Qt::ControlModifier) {
        if (!isReadOnly()) {
            insertPlainText(QStringLiteral("\t"));
        }
        event->accept();
        return;
    }
    // Shift+Enter would put a line separator inside the paragraph: make it a plain new line.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & Qt::ShiftModifier) && !isReadOnly()) {
        insertPlainText(QStringLiteral("\n"));
        return;
    }
    // Filtered before it lands, so that undoing and redoing never meet what was refused.
    if (!isReadOnly() && FilterCp1252(event->text()).changed) {
        const QString kept = Filtered(event->text());
        if (!kept.isEmpty()) {
            insertPlainText(kept);
        }
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TNoteTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!FilterCp1252(event->commitString()).changed) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(Filtered(event->commitString()), event->replacementStart(),
                             event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&filtered);
}

void TNoteTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) {
        return;
    }
    // Other programs' line ends, as one new line each.
    QString text = source->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    insertPlainText(Filtered(text));
}

void TNoteTextEdit::KeepWhatTheFileCanHold(int position, int, int added) {
    if (added <= 0 || filtering_) {
        return;
    }
    QTextDocument* doc = document();
    // The change may be reported past the end (the document's own last separator).
    const int end = std::min(position + added, doc->characterCount() - 1);
    if (end <= position) {
        return;
    }
    QTextCursor range(doc);
    range.setPosition(position);
    range.setPosition(end, QTextCursor::KeepAnchor);
    const QString text = range.selectedText();  // paragraph breaks read as U+2029

    std::vector<TForeignRun> runs;
    QString foreign;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
                ? 2
                : 1;
        const QChar c = text.at(i);
        const bool paragraphBreak = c == QChar::ParagraphSeparator;
        if (!paragraphBreak && (length == 2 || !IsCp1252Character(c.unicode()))) {
            const bool lineSeparator = c == QChar::LineSeparator;
            runs.push_back(
                {position + static_cast<int>(i), static_cast<int>(length), lineSeparator});
            if (!lineSeparator) {
                foreign.append(text.constData() + i, length);
            }
        }
        i += length;
    }
    if (runs.empty()) {
        return;
    }
    filtering_ = true;
    QTextCursor edit(doc);
    // One step with the edit that brought the characters in: undoing it undoes both.
    edit.joinPreviousEditBlock();
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        edit.setPosition(run->position);
        edit.setPosition(run->position + run->length, QTextCursor::KeepAnchor);
        edit.insertText(run->lineSeparator ? QStringLiteral("\n") : QString());
    }
    edit.endEditBlock();
    filtering_ = false;
    if (FilterCp1252(foreign).refused) {
        RefusalSound()();
    }
}

}  // namespace veltrac
