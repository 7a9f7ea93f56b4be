#pragma once

#include <QWidget>

class QPushButton;

namespace veltrac::ui {

class TRadioGroup;

// Page 8, the reminder and note options: the reminder lead, and the swatch and sample that
// open the colour and font dialogs of the notes.
class TConfigurationPage : public QWidget {
    Q_OBJECT
public:
    explicit TConfigurationPage(QWidget* parent = nullptr);

    TRadioGroup* RadioGroup1;
    QPushButton* PanColor;
    QPushButton* PanFont;
};

}  // namespace veltrac::ui
