#pragma once

#include "ui/LazyPage.h"

#include <string>
#include <vector>

class QPlainTextEdit;

namespace veltrac {

// Page 10, never shown: the line buffers of the notes file and of printing. Made when
// first needed (TLazyPage), for a print; until then it keeps the notes file's lines.
class TBufferPage : public TLazyPage {
    Q_OBJECT
public:
    explicit TBufferPage(QWidget* parent = nullptr);

    // The notes file's lines, as last read or written, in MemoMemoire.
    void ShowFileLines(std::vector<std::string> lines);

    // Null until the page is made.
    QPlainTextEdit* MemoMemoire = nullptr;
    // As wide as the note areas, in the window's font: what it displays is what is printed.
    QPlainTextEdit* MemoImprime = nullptr;

protected:
    void MakeControls() override;

private:
    std::vector<std::string> fileLines_;
};

}  // namespace veltrac
