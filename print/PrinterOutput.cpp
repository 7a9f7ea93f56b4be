/*
 * Lays out the whole text with the printer's own metrics, then paints the resulting pages in
 * order. Measuring and drawing share one font and one device, so the computed positions hold on
 * paper. A failure at any of the three printer stages leaves through one exception that names the
 * device.
 */
#include "print/PrinterOutput.h"

#include "print/QtFontMetrics.h"
#include "print/model/PageLayout.h"
#include "print/model/PrintErrors.h"

#include <QPainter>
#include <QPrinter>

namespace veltrac {
namespace {

std::string DeviceName(const QPrinter& printer) {
    const QString name =
        printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    return name.toStdString();
}

[[noreturn]] void Fail(std::string_view pattern, const QPrinter& printer) {
    throw EPrintError(FormatMessage(pattern, DeviceName(printer)));
}

}  // namespace

void PrintLines(QPrinter& printer, const std::vector<std::string>& lines) {
    printer.setDocName(QString());
    const QFont font = PrintFont();
    const TQtFontMetrics metrics(font, printer);
    const std::vector<TPrintedPage> pages = LayoutPrintedPages(lines, metrics);

    QPainter painter;
    if (!painter.begin(&printer)) {
        Fail(kDebutImpressionImpossible, printer);
    }
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (std::size_t page = 0; page < pages.size(); ++page) {
        // Beginning the painter already opened the first page, so three pages take two newPage
        // calls.
        if (page > 0 && !printer.newPage()) {
            painter.end();
            Fail(kNouvellePageImpossible, printer);
        }
        for (const TTextRun& run : pages[page].Runs) {
            // Runs are placed by their top edge; Qt draws text on its baseline.
            painter.drawText(QPoint(run.X, run.Y + metrics.Ascent()),
                             QString::fromStdString(run.Text));
        }
    }
    // end() runs first, so the state is read after the document is closed; either one reporting
    // failure is enough.
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        Fail(kFinImpressionImpossible, printer);
    }
}

}  // namespace veltrac
