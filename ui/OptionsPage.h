#pragma once

#include "core/NoteBook.h"

#include "ui/LazyPage.h"

#include <array>
#include <string>

class QPushButton;

namespace veltrac {

class TRadioGroup;

// Page 11: the print choice (one entry a note, then every note) and the erase-all button.
// Made when first shown (TLazyPage).
class TOptionsPage : public TLazyPage {
    Q_OBJECT
public:
    explicit TOptionsPage(QWidget* parent = nullptr);

    // The note entries show these captions; the last entry keeps its own.
    void ShowPrintCaptions(const std::array<std::string, kNoteCount>& captions);

    // Null until the page is made.
    TRadioGroup* RadioGroup2 = nullptr;
    QPushButton* SbtEffacernotes = nullptr;

protected:
    void MakeControls() override;
};

}  // namespace veltrac
