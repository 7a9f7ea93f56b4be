#include "ui/TextAreaLines.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextLayout>

namespace veltrac::ui {

namespace {

// Characters laid out at once. A line depends only on the text from its start to a little
// past its end, so a window that starts where a line starts gives that line and the next ones
// as the whole paragraph would, all but its last two lines: the last may be cut by the end
// of the window, and the one before may have taken in a part of a word the window cut.
constexpr qsizetype kWindow = 4096;
constexpr std::size_t kUnsureLines = 2;

void AppendLines(QStringView paragraph, const TLineBreaker& breaker,
                 std::vector<std::string>& lines) {
    qsizetype window = kWindow;
    qsizetype start = 0;
    while (start < paragraph.size()) {
        const QStringView piece = paragraph.mid(start, window);
        const bool last = start + piece.size() == paragraph.size();
        const std::vector<TLineSpan> spans = breaker(piece);
        if (!last && spans.size() <= kUnsureLines) {
            window *= 2;  // lines longer than a window: take a larger one
            continue;
        }
        const std::size_t sure = last ? spans.size() : spans.size() - kUnsureLines;
        for (std::size_t i = 0; i < sure; ++i) {
            lines.push_back(piece.mid(spans[i].start, spans[i].length).toString().toStdString());
        }
        const qsizetype next = sure == 0 ? 0 : spans[sure - 1].start + spans[sure - 1].length;
        if (last || next == 0) {
            break;
        }
        start += next;
    }
}

}  // namespace

qreal LayoutWidth(const QPlainTextEdit& area) {
    int width = area.width() - 2 * area.frameWidth();
    if (area.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) {
        width -= area.verticalScrollBar()->sizeHint().width();
    }
    return width - 2 * area.document()->documentMargin();
}

std::vector<std::string> BreakIntoLines(const QString& text, const TLineBreaker& breaker) {
    std::vector<std::string> lines;
    // Shift+Enter puts a line separator inside a paragraph; it breaks the line all the same.
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != QLatin1Char('\n') &&
               text[end] != QChar::LineSeparator) {
            ++end;
        }
        if (end == start) {
            lines.emplace_back();
        } else {
            AppendLines(QStringView(text).mid(start, end - start), breaker, lines);
        }
        // A line break at the very end of the text adds no empty last line; no text, no line.
        start = end + 1;
        if (start == text.size() && end < text.size()) {
            break;
        }
    }
    return lines;
}

TLineBreaker AreaLineBreaker(const QPlainTextEdit& area) {
    return [option = area.document()->defaultTextOption(), font = area.font(),
            width = LayoutWidth(area)](QStringView piece) {
        QTextLayout layout(piece.toString(), font);
        layout.setTextOption(option);
        std::vector<TLineSpan> spans;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            spans.push_back({line.textStart(), line.textLength()});
        }
        layout.endLayout();
        return spans;
    };
}

std::vector<std::string> DisplayedLines(const QPlainTextEdit& area) {
    return BreakIntoLines(area.toPlainText(), AreaLineBreaker(area));
}

QString TextOfLines(const std::vector<std::string>& lines) {
    QString text;
    for (const std::string& line : lines) {
        text += QString::fromStdString(line);
        text += QLatin1Char('\n');
    }
    return text;
}

}  // namespace veltrac::ui
