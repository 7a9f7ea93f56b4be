#include "print/QtPrintService.h"

#include "print/PrinterOutput.h"
#include "print/model/PrintErrors.h"

#include <QEvent>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace veltrac {
namespace {

// Qt's dialog on Linux shows its print range group whatever the options say, and shows it
// again each time the dialog comes up; it is hidden once the dialog is on screen.
class TPrintRangeHider final : public QObject {
public:
    explicit TPrintRangeHider(QPrintDialog& dialog) : dialog_(dialog) {
        dialog_.installEventFilter(this);
    }
    ~TPrintRangeHider() override { dialog_.removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog_ && event->type() == QEvent::Show) {
            if (auto* range = dialog_.findChild<QWidget*>(QStringLiteral("gbPrintRange"))) {
                range->hide();
            }
        }
        return false;
    }

private:
    QPrintDialog& dialog_;
};

}  // namespace

TPrintPlatform TPrintPlatform::Desktop() {
    return {
        [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); },
        [](QPrinter& printer, QWidget* parent) {
            QPrintDialog dialog(&printer, parent);
            // Printer and copies only.
            dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
            TPrintRangeHider hider(dialog);
            return dialog.exec() == QDialog::Accepted;
        },
    };
}

TQtPrintService::TQtPrintService(TPrintPlatform platform) : platform_(std::move(platform)) {}

TQtPrintService::~TQtPrintService() = default;

QPrinter& TQtPrintService::Printer() {
    if (!printer_) {
        // The printer's own resolution, so that the 8-point font is measured in its pixels.
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *printer_;
}

std::optional<int> TQtPrintService::ChoosePrinter() {
    // Checked first: without a printer the dialog would offer nothing to choose.
    if (!platform_.HasPrinter()) {
        throw EPrintError(std::string(kAucuneImprimante));
    }
    QPrinter& printer = Printer();
    if (!platform_.ExecDialog(printer, dialogOwner_)) {
        return std::nullopt;
    }
    const int copies = printer.copyCount();
    // The copies are separate jobs; asking the printer for copies too would multiply them.
    printer.setCopyCount(1);
    // Every job holds the whole text, whatever range the dialog let through.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setPageRanges(QPageRanges());
    return copies;
}

void TQtPrintService::PrintJob(const std::vector<std::string>& lines) {
    QPrinter& printer = Printer();
    printer.setCopyCount(1);
    PrintLines(printer, lines);
}

}  // namespace veltrac
