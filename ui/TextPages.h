#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QPlainTextEdit;

namespace veltrac::ui {

// Page 10, never shown: the line buffers of the notes file and of printing.
class TBufferPage : public QWidget {
    Q_OBJECT
public:
    explicit TBufferPage(QWidget* parent = nullptr);

    QPlainTextEdit* MemoMemoire;
    // As wide as the note areas, in the window's font: what it displays is what is printed.
    QPlainTextEdit* MemoImprime;
};

// Page 12: every note together, read-only.
class TViewPage : public QWidget {
    Q_OBJECT
public:
    explicit TViewPage(QWidget* parent = nullptr);

    QPlainTextEdit* RichEdit1;
};

// Replaces an area's text with the lines, one a paragraph.
void SetLines(QPlainTextEdit* area, const std::vector<std::string>& lines);

}  // namespace veltrac::ui
