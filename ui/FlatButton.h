#pragma once

#include <QPushButton>

namespace veltrac {

// A flat button of a page (the colour swatch, the font sample, the erase-all button): reached
// with Tab, never by a click, and with the keyboard it shows a ring that reads on any colour
// the button takes (the style draws none on a flat button).
class TFlatButton : public QPushButton {
    Q_OBJECT
public:
    explicit TFlatButton(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace veltrac
