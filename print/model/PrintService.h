#pragma once

#include <optional>
#include <string>
#include <vector>

namespace veltrac {

// The print service as the print command sees it. The window's tests use a fake.
class IPrintService {
public:
    virtual ~IPrintService() = default;
    // Shows the print dialog over the program's window (printer and copies only: no page
    // range, no selection, no print to file). Returns the copy count when confirmed, nullopt when
    // cancelled. The chosen printer stays current for the rest of the run. Raises EPrintError when
    // the service fails, for instance when there is no printer at all.
    virtual std::optional<int> ChoosePrinter() = 0;
    // One job of one copy: begins a document with an empty name, writes every line, ends it.
    // Raises EPrintError on failure.
    virtual void PrintJob(const std::vector<std::string>& lines) = 0;
};

}  // namespace veltrac
