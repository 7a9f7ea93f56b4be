#pragma once

#include "print/model/PrintService.h"

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace veltrac {

// Where the print service meets the desktop. Tests and the spooler test driver replace the
// parts that would need a user or an installed printer.
struct TPrintPlatform {
    // Whether any printer is installed.
    std::function<bool()> HasPrinter;
    // Runs the print dialog on the printer; true when confirmed, leaving the chosen printer
    // and copy count on it.
    std::function<bool(QPrinter&, QWidget*)> ExecDialog;

    // Qt's list of printers (CUPS on Linux) and its print dialog. `dialogShowing`, when not
    // empty, is called on the print dialog, and on any dialog that one opens, each time it is
    // about to be shown, sized and with its window made: the program places them there.
    static TPrintPlatform Desktop(std::function<void(QWidget&)> dialogShowing = {});
};

// The print service through Qt's print support. One printer object serves the whole run, so
// the printer chosen in the dialog stays current; it is created at first use, on the system's
// default printer.
class TQtPrintService final : public IPrintService {
public:
    explicit TQtPrintService(TPrintPlatform platform = TPrintPlatform::Desktop());
    ~TQtPrintService() override;

    // The window the print dialog belongs to (none: a window of its own).
    void SetDialogOwner(QWidget* owner) { dialogOwner_ = owner; }

    std::optional<int> ChoosePrinter() override;
    void PrintJob(const std::vector<std::string>& lines) override;

    QPrinter& Printer();

private:
    TPrintPlatform platform_;
    QWidget* dialogOwner_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace veltrac
