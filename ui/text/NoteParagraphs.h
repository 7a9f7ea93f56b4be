#pragma once

#include "ui/text/TextAreaLines.h"

#include <optional>
#include <string>
#include <vector>

namespace veltrac {

// The text of a note whose page is not made yet: its paragraphs as the files held them (one a
// line), and the lines its text area would display, worked out at the first need and kept,
// paragraph by paragraph, until the text or the context changes.
class TNoteParagraphs {
public:
    void Set(std::vector<std::string> paragraphs);
    const std::vector<std::string>& Paragraphs() const { return paragraphs_; }

    // Writes the displayed lines at `context` into `lines` unless they are what the last call
    // wrote there (same text, same context): a save after typing into another note does not
    // copy this one again.
    void WriteLines(const TLineContext& context, std::vector<std::string>& lines);

    // How many times a paragraph's lines were worked out.
    int MeasuredParagraphs() const { return measured_; }

private:
    std::vector<std::string> paragraphs_;
    // Per paragraph, its lines when it displays more than one (empty: it is one line).
    std::vector<std::vector<std::string>> broken_;
    std::optional<TLineContext> keptFor_;
    bool written_ = false;
    int measured_ = 0;
};

}  // namespace veltrac
