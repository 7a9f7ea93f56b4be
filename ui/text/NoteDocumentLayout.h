#pragma once

#include "ui/text/TextAreaLines.h"

#include <QFont>
#include <QPlainTextDocumentLayout>
#include <limits>
#include <string>
#include <vector>

class QPlainTextEdit;

namespace veltrac {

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
    static TNoteDocumentLayout& Install(QPlainTextEdit& area);

    // The area's displayed lines (see TextAreaLines.h).
    std::vector<std::string> Lines();
    // From the first time the area is drawn on, the lines of the paragraphs not known yet
    // (after a change, or of the text the area was given) are worked out in the idle time, a
    // few milliseconds at a time until all are known: a save then finds them known. For the
    // note areas; the hidden buffers need their lines only for printing.
    void MeasureAhead();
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
    // Starts a new generation of kept lines when the area's width or font has changed.
    void FollowContext();
    // A paragraph's displayed lines, worked out when not known in this generation.
    const std::vector<std::string>& KeptLines(QTextBlock block, const TLineBreaker& breaker);
    // Adds the paragraphs numbered `first` to `last` to those measured ahead.
    void ScheduleMeasuring(int first, int last);
    void MeasureSome();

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
    // Measuring ahead: wanted, possible once the area was drawn, under way, and the
    // paragraphs that may not be known (none when the first is after the last).
    bool measureAhead_ = false;
    bool drawn_ = false;
    bool measuring_ = false;
    int aheadFirst_ = 0;
    int aheadLast_ = std::numeric_limits<int>::max();
};

}  // namespace veltrac
