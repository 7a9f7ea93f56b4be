#pragma once

#include "platform/Dialogs.h"

namespace veltrac::platform {

class TQtDialogs final : public IDialogs {
public:
    void ShowError(const std::string& message) override;
    void ShowMessage(const std::string& message) override;
    bool Confirm(const std::string& message) override;
};

}  // namespace veltrac::platform
