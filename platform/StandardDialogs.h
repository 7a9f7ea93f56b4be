#pragma once

#include <QColor>
#include <QFont>
#include <optional>

class QWidget;

namespace veltrac {

struct TFontChoice {
    QFont font;
    QColor color;
};

// The colour and font dialogs of the configuration page. Widget tests answer them through a
// fake.
class IStandardDialogs {
public:
    virtual ~IStandardDialogs() = default;
    // The confirmed colour, or nothing when cancelled.
    virtual std::optional<QColor> ChooseColor(const QColor& initial, QWidget* parent) = 0;
    // The confirmed font with its colour, or nothing when cancelled.
    virtual std::optional<TFontChoice> ChooseFont(const TFontChoice& initial, QWidget* parent) = 0;
};

class TQtStandardDialogs final : public IStandardDialogs {
public:
    std::optional<QColor> ChooseColor(const QColor& initial, QWidget* parent) override;
    std::optional<TFontChoice> ChooseFont(const TFontChoice& initial, QWidget* parent) override;
};

}  // namespace veltrac
