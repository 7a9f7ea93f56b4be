#pragma once

#include "ui/LazyPage.h"

class QPushButton;

namespace veltrac {
class TNoteBook;
}

namespace veltrac {

class TRadioGroup;

// Page 8, the reminder and note options: the reminder lead, and the swatch and sample that
// open the colour and font dialogs of the notes. Made when first shown (TLazyPage).
class TConfigurationPage : public TLazyPage {
    Q_OBJECT
public:
    explicit TConfigurationPage(QWidget* parent = nullptr);

    // The swatch and the sample show the notes' options; the reminder choice, without its
    // handler, the book's (the page must be made).
    void ShowOptions(const TNoteBook& book);
    void ShowReminder(const TNoteBook& book);

    // Null until the page is made.
    TRadioGroup* RadioGroup1 = nullptr;
    QPushButton* PanColor = nullptr;
    QPushButton* PanFont = nullptr;

protected:
    void MakeControls() override;
};

}  // namespace veltrac
