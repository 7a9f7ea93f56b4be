#pragma once

#include "platform/Dialogs.h"

#include <QPointer>
#include <QWidget>

namespace veltrac {

class TQtDialogs final : public IDialogs {
public:
    // The window the boxes belong to while it is on screen: they stay above it and are
    // centred on it, where the platform lets the program place them. While it is hidden
    // (the start-up check, the tray) a box stands alone, centred on the screen.
    void SetOwner(QWidget* window) { owner_ = window; }

    void ShowError(const std::string& message) override;
    void ShowMessage(const std::string& message) override;
    bool Confirm(const std::string& message) override;

private:
    QWidget* Owner() const;

    QPointer<QWidget> owner_;
};

}  // namespace veltrac
