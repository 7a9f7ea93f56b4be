#pragma once

#include "core/NoteBook.h"

#include <QWidget>

#include <array>
#include <string>

class QPushButton;

namespace veltrac::ui {

class TRadioGroup;

// Page 11: the print choice (one entry a note, then every note) and the erase-all button.
class TOptionsPage : public QWidget {
    Q_OBJECT
public:
    explicit TOptionsPage(QWidget* parent = nullptr);

    // The note entries show these captions; the last entry keeps its own.
    void ShowPrintCaptions(const std::array<std::string, kNoteCount>& captions);

    TRadioGroup* RadioGroup2;
    QPushButton* SbtEffacernotes;
};

}  // namespace veltrac::ui
