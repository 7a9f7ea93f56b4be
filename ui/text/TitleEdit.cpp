#include "ui/text/TitleEdit.h"

#include "core/Cp1252.h"
#include "ui/text/Cp1252Validator.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace veltrac {

namespace {

bool IsStorable(const QString& text) {
    return IsCp1252Representable(text.toStdString());
}

}  // namespace

namespace {

// Takes out what the files cannot hold, then refuses every edit that would grow the text past
// the limit.
class TTitleValidator final : public QValidator {
public:
    TTitleValidator(int limit, QLineEdit* edit) : QValidator(edit), limit_(limit), edit_(edit) {}

    State validate(QString& input, int& pos) const override {
        FilterLineEditInput(input, pos);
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
        const QString clipboard = QGuiApplication::clipboard()->text();
        const TCp1252Filtered filtered =
            FilterCp1252(clipboard.left(clipboard.indexOf(QLatin1Char('\n'))));
        QString pasted = filtered.kept;
        const qsizetype room =
            std::max<qsizetype>(0, limit_ - (text().size() - selectedText().size()));
        if (pasted.size() > room) {
            pasted.truncate(room);
        }
        if (filtered.refused || pasted.size() < filtered.kept.size()) {
            RefusalSound()();
        }
        insert(pasted);
        return;
    }
    // A storable character past the limit is refused here, with the sound; what the files
    // cannot hold is the validator's to take out.
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.at(0).isPrint() && IsStorable(typed) && !isReadOnly()) {
        QString after = text();
        after.replace(selectionStart() < 0 ? cursorPosition() : selectionStart(),
                      selectedText().size(), typed);
        if (after.size() > limit_ && after.size() > text().size()) {
            RefusalSound()();
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace veltrac
