#pragma once

#include "print/model/PrintService.h"

#include <string>
#include <vector>

namespace veltrac {

// What becomes of the print choice's selection once the command returns.
enum class TPrintChoiceAfter {
    Clear,  // jobs sent, or no copy asked for: the same entry can be chosen again
    Keep,   // dialog cancelled
};

// The print command over the lines of the print buffer: the dialog, then one job per copy.
// A service error propagates after the jobs already ended; the caller then keeps the
// selection, as it does on Keep.
TPrintChoiceAfter RunPrintCommand(IPrintService& service, const std::vector<std::string>& lines);

}  // namespace veltrac
