#include "ui/TextAreaLines.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextLayout>

namespace veltrac::ui {

qreal LayoutWidth(const QPlainTextEdit& area) {
    int width = area.width() - 2 * area.frameWidth();
    if (area.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) {
        width -= area.verticalScrollBar()->sizeHint().width();
    }
    return width - 2 * area.document()->documentMargin();
}

std::vector<std::string> DisplayedLines(const QPlainTextEdit& area) {
    QString text = area.toPlainText();
    // Shift+Enter puts a line separator inside a paragraph; it breaks the line all the same.
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    QStringList paragraphs = text.split(QLatin1Char('\n'));
    // A line break at the very end of the text adds no empty last line; no text, no line.
    if (text.isEmpty() || text.endsWith(QLatin1Char('\n'))) {
        paragraphs.removeLast();
    }

    const QTextOption option = area.document()->defaultTextOption();
    const qreal width = LayoutWidth(area);
    std::vector<std::string> lines;
    for (const QString& paragraph : paragraphs) {
        if (paragraph.isEmpty()) {
            lines.emplace_back();
            continue;
        }
        QTextLayout layout(paragraph, area.font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines.push_back(paragraph.mid(line.textStart(), line.textLength()).toStdString());
        }
        layout.endLayout();
    }
    return lines;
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
