#include "ui/text/NoteDocumentLayout.h"

#include "ui/text/TextAreaLines.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextBlockUserData>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QtMath>
#include <algorithm>
#include <limits>

namespace veltrac {

namespace {

// A paragraph's displayed lines, kept with it, with the generation they were computed in and
// whether the paragraph was the last (which ends with no empty line of its own).
struct TKeptLines final : QTextBlockUserData {
    TKeptLines(unsigned generation, bool last, std::vector<std::string> lines)
        : generation(generation), last(last), lines(std::move(lines)) {}
    unsigned generation;
    bool last;
    std::vector<std::string> lines;
};

// Whether a paragraph is left to this layout rather than Qt's.
bool LaidOutHere(const QTextBlock& block) {
    const QTextDocument* document = block.document();
    return document->defaultTextOption().wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere &&
           HoldsLongWord(block.text());
}

}  // namespace

TNoteDocumentLayout::TNoteDocumentLayout(const QPlainTextEdit& area, QTextDocument* document)
    : QPlainTextDocumentLayout(document), area_(area) {
    area.viewport()->installEventFilter(this);
}

bool TNoteDocumentLayout::eventFilter(QObject* watched, QEvent* event) {
    // The area's first size, which it lays its whole text out again for, is seen here before
    // the area itself sees it.
    if (event->type() == QEvent::Resize) {
        sized_ = true;
        ScheduleMeasuring(0, std::numeric_limits<int>::max());  // a new width, new lines
    } else if (event->type() == QEvent::Paint && !drawn_) {
        // The area's text is on the screen: from now on, its lines are worked out ahead.
        drawn_ = true;
        ScheduleMeasuring(0, std::numeric_limits<int>::max());
    }
    return QPlainTextDocumentLayout::eventFilter(watched, event);
}

TNoteDocumentLayout& TNoteDocumentLayout::Install(QPlainTextEdit& area) {
    // As the area sets up its own document: its font, and the area's screen for measures.
    auto* document = new QTextDocument(&area);
    document->setDefaultFont(area.font());
    auto* layout = new TNoteDocumentLayout(area, document);
    document->setDocumentLayout(layout);
    layout->setPaintDevice(area.viewport());
    area.setDocument(document);
    return *layout;
}

QRectF TNoteDocumentLayout::blockBoundingRect(const QTextBlock& block) const {
    // Qt lays a paragraph out when it is first measured. Until the area is first shown (it
    // lays its whole text out again then, at its width on the screen), paragraphs are left
    // unmeasured: what is asked before (where the cursor is, what to repaint) needs no answer
    // yet. Then this layout lays out first the paragraphs it keeps for itself.
    if (block.isValid() && block.layout()->lineCount() == 0) {
        if (!sized_) {
            return {};
        }
        if (LaidOutHere(block)) {
            const_cast<TNoteDocumentLayout*>(this)->LayOut(block);
        }
    }
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}

void TNoteDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    QTextDocument* doc = document();
    // The lines kept for the paragraphs the change touched (and the one after a new line
    // break) are no longer theirs.
    const QTextBlock lastTouched = doc->findBlock(from + charsAdded);
    const QTextBlock firstTouched = doc->findBlock(from);
    for (QTextBlock block = firstTouched; block.isValid(); block = block.next()) {
        block.setUserData(nullptr);
        if (block == lastTouched) {
            break;
        }
    }
    // A new text or font leaves every paragraph to measure again; an edit, those it touched.
    ScheduleMeasuring(
        firstTouched.isValid() ? firstTouched.blockNumber() : 0,
        lastTouched.isValid() ? lastTouched.blockNumber() : std::numeric_limits<int>::max());
    // A change within one paragraph, before the area is shown or in a paragraph this layout
    // keeps: Qt would lay it out again at once (in its own time, for a long one); it is laid
    // out again when next drawn or measured instead.
    QTextBlock changed = doc->findBlock(from);
    if (changed.isValid() &&
        changed == doc->findBlock(qMax(0, from + charsRemoved + charsAdded - 1)) &&
        doc->blockCount() == blockCount_ && (!sized_ || LaidOutHere(changed))) {
        changed.layout()->clearLayout();
        emit update(QRectF(0., -doc->documentMargin(), 1000000000., 1000000000.));
        return;
    }
    blockCount_ = doc->blockCount();
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
}

void TNoteDocumentLayout::LayOut(const QTextBlock& block) {
    // Lines placed as Qt's plain text layout places them, one under the other.
    QTextDocument* doc = document();
    const qreal margin = doc->documentMargin();
    QTextLayout* layout = block.layout();
    layout->setTextOption(doc->defaultTextOption());
    // Qt drops a paragraph's shaped text once laid out and shapes it all again for each
    // position asked of it (where the cursor is drawn, what a screen reader reads): kept here,
    // where the paragraph is long.
    layout->setCacheEnabled(true);
    const int linesBefore = doc->lineCount();
    const QString text = block.text();
    qreal height = 0;
    LayOutParagraph(*layout, text, LayoutWidth(area_), [margin, &height](QTextLine& line) {
        line.setLeadingIncluded(true);
        line.setPosition(QPointF(margin, height));
        height += line.height();
        if (line.leading() < 0) {
            height += qCeil(line.leading());
        }
    });
    QTextBlock(block).setLineCount(block.isVisible() ? layout->lineCount() : 0);
    if (doc->lineCount() != linesBefore) {
        emit documentSizeChanged(documentSize());
    }
}

void TNoteDocumentLayout::FollowContext() {
    const qreal width = LayoutWidth(area_);
    if (width != linesWidth_ || area_.font() != linesFont_) {
        ++generation_;
        linesWidth_ = width;
        linesFont_ = area_.font();
    }
}

const std::vector<std::string>& TNoteDocumentLayout::KeptLines(QTextBlock block,
                                                               const TLineBreaker& breaker) {
    auto* kept = static_cast<TKeptLines*>(block.userData());
    const bool last = !block.next().isValid();
    if (kept != nullptr && kept->generation == generation_ && kept->last == last) {
        return kept->lines;
    }
    const QString text = block.text();
    std::vector<TLineSpan> spans;
    const QTextLayout* shown = block.layout();
    // A paragraph the area has laid out at this width: its lines are the ones shown.
    if (shown->lineCount() > 0 && shown->lineAt(0).width() == linesWidth_ &&
        shown->textOption().wrapMode() == document()->defaultTextOption().wrapMode() &&
        !text.contains(QChar::LineSeparator)) {
        for (int i = 0; i < shown->lineCount(); ++i) {
            const QTextLine line = shown->lineAt(i);
            spans.push_back({line.textStart(), line.textLength()});
        }
    } else {
        spans = ParagraphLines(text, breaker);
    }
    if (last && LastParagraphDropsItsEnd(text)) {
        spans.pop_back();
    }
    std::vector<std::string> lines;
    lines.reserve(spans.size());
    for (const TLineSpan& span : spans) {
        const QByteArray line = QStringView(text).mid(span.start, span.length).toUtf8();
        lines.emplace_back(line.constData(), static_cast<std::size_t>(line.size()));
    }
    kept = new TKeptLines(generation_, last, std::move(lines));
    block.setUserData(kept);
    ++measured_;
    return kept->lines;
}

std::vector<std::string> TNoteDocumentLayout::Lines() {
    FollowContext();
    const TLineBreaker breaker = AreaLineBreaker(area_);
    std::vector<std::string> lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const std::vector<std::string>& kept = KeptLines(block, breaker);
        lines.insert(lines.end(), kept.begin(), kept.end());
    }
    return lines;
}

void TNoteDocumentLayout::MeasureAhead() {
    measureAhead_ = true;
}

void TNoteDocumentLayout::ScheduleMeasuring(int first, int last) {
    // Paragraphs before `first` keep their numbers; those after may have moved, so a range
    // that waits already runs to the end of the text when another is added.
    const bool waiting = aheadFirst_ <= aheadLast_;
    aheadFirst_ = std::min(aheadFirst_, first);
    aheadLast_ = waiting ? std::numeric_limits<int>::max() : last;
    if (!measureAhead_ || !drawn_ || measuring_) {
        return;
    }
    measuring_ = true;
    QTimer::singleShot(0, this, &TNoteDocumentLayout::MeasureSome);
}

void TNoteDocumentLayout::MeasureSome() {
    // A few milliseconds of work at a time, between the events the user makes.
    constexpr qint64 kSliceNs = 4'000'000;
    measuring_ = false;
    FollowContext();
    const TLineBreaker breaker = AreaLineBreaker(area_);
    QElapsedTimer slice;
    slice.start();
    QTextBlock block = document()->findBlockByNumber(aheadFirst_);
    while (block.isValid() && block.blockNumber() <= aheadLast_ &&
           slice.nsecsElapsed() < kSliceNs) {
        KeptLines(block, breaker);
        block = block.next();
    }
    if (!block.isValid() || block.blockNumber() > aheadLast_) {
        aheadFirst_ = std::numeric_limits<int>::max();
        aheadLast_ = -1;
        return;
    }
    aheadFirst_ = block.blockNumber();
    measuring_ = true;
    QTimer::singleShot(0, this, &TNoteDocumentLayout::MeasureSome);
}

}  // namespace veltrac
