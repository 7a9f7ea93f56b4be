#pragma once

#include <string>
#include <vector>

class QPrinter;

namespace veltrac {

// Prints the lines as one document on the printer's current settings: an empty document
// name, the print font in black, the text laid out by LayoutPrintedPages from the top-left
// corner of the printable area. Raises EPrintError when the printer cannot begin, turn a page
// or end the document.
void PrintLines(QPrinter& printer, const std::vector<std::string>& lines);

}  // namespace veltrac
