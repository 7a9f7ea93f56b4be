#include "print/model/PrintCommand.h"

namespace veltrac {

TPrintChoiceAfter RunPrintCommand(IPrintService& service, const std::vector<std::string>& lines) {
    const std::optional<int> copies = service.ChoosePrinter();
    if (!copies) {
        return TPrintChoiceAfter::Keep;
    }
    // The printer is never asked for copies: each copy is a job of its own.
    for (int copy = 0; copy < *copies; ++copy) {
        service.PrintJob(lines);
    }
    return TPrintChoiceAfter::Clear;
}

}  // namespace veltrac
