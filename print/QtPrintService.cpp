#include "print/QtPrintService.h"

#include "print/PrinterOutput.h"
#include "print/model/PrintErrors.h"

#include <QApplication>
#include <QEvent>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace veltrac {
namespace {

// Qt's dialog on Linux shows its print range group whatever the options say, and shows it
// again each time the dialog comes up; it is hidden once the dialog is on screen.
void HidePrintRange(QPrintDialog& dialog) {
    if (auto* range = dialog.findChild<QWidget*>(QStringLiteral("gbPrintRange"))) {
        range->hide();
    }
}

// Watches, while the print dialog runs, the dialogs about to be shown: the print dialog and
// those it opens itself (its printer properties, its warnings), which are its descendants.
// The whole application is watched because Qt makes those dialogs out of reach.
class TDialogShowingWatch final : public QObject {
public:
    TDialogShowingWatch(QPrintDialog& dialog, std::function<void(QWidget&)> showing)
        : dialog_(dialog), showing_(std::move(showing)) {
        qApp->installEventFilter(this);
    }
    ~TDialogShowingWatch() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt has sized a dialog before it tells of its showing, and places it after.
        if (event->type() != QEvent::Show || !watched->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == &dialog_) {
            HidePrintRange(dialog_);
        }
        if (showing_ && widget->isWindow() && qobject_cast<QDialog*>(widget) != nullptr &&
            OpenedBy(*widget)) {
            showing_(*widget);
        }
        return false;
    }

private:
    // Whether `window` is the print dialog or one of its descendants, across windows (Qt's
    // isAncestorOf stops at a window's edge).
    bool OpenedBy(const QWidget& window) const {
        for (const QWidget* w = &window; w != nullptr; w = w->parentWidget()) {
            if (w == &dialog_) {
                return true;
            }
        }
        return false;
    }

    QPrintDialog& dialog_;
    std::function<void(QWidget&)> showing_;
};

}  // namespace

TPrintPlatform TPrintPlatform::Desktop(std::function<void(QWidget&)> dialogShowing) {
    return {
        [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); },
        [dialogShowing = std::move(dialogShowing)](QPrinter& printer, QWidget* parent) {
            QPrintDialog dialog(&printer, parent);
            // Printer and copies only.
            dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
            TDialogShowingWatch watch(dialog, dialogShowing);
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
