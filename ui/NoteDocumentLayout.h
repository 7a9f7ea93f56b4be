#pragma once

#include <QFont>
#include <QPlainTextDocumentLayout>
#include <string>
#include <vector>

class QPlainTextEdit;

namespace veltrac::ui {

// The document layout of a note area, for notes of any length:
// - Qt's own layout of a paragraph measures, for each of its lines, the whole word that starts
//   the line, so a paragraph of one long word (a pasted key) takes time growing with the
//   square of its length, on the screen and for a screen reader alike. A paragraph holding
//   such a word is laid out here a line at a time (LayOutParagraph), in the same lines;
//   other paragraphs are left to Qt.
// - The displayed lines a save writes are kept paragraph by paragraph, and a paragraph's are
//   computed again only once it changes or the area's width or font does: a save after some
//   typing lays out what was typed, not the whole note.
class TNoteDocumentLayout final : public QPlainTextDocumentLayout {
    Q_OBJECT
public:
    // Gives `area` a new, empty document laid out by this layout.
    static void Install(QPlainTextEdit& area);

    // The area's displayed lines (see TextAreaLines.h).
    std::vector<std::string> Lines();
    // How many times a paragraph's lines were worked out since the layout was made.
    int MeasuredParagraphs() const { return measured_; }

    QRectF blockBoundingRect(const QTextBlock& block) const override;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TNoteDocumentLayout(const QPlainTextEdit& area, QTextDocument* document);

    // Lays one paragraph out, as Qt's own layout of the area would, in linear time.
    void LayOut(const QTextBlock& block);

    const QPlainTextEdit& area_;
    // The paragraphs as Qt's layout last counted them.
    int blockCount_ = 1;
    // Whether the area has had its size on the screen (it lays its text out again then).
    bool sized_ = false;
    // What the kept lines were computed for; the paragraphs' lines are kept with the
    // generation they belong to, and a change of width or font starts a new one.
    qreal linesWidth_ = -1;
    QFont linesFont_;
    unsigned generation_ = 0;
    int measured_ = 0;
};

}  // namespace veltrac::ui
