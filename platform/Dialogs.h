#pragma once

#include <string>

namespace veltrac {

// The program's modal boxes. Widget tests answer them through a fake, without a modal loop.
class IDialogs {
public:
    virtual ~IDialogs() = default;
    // The error display: error icon, OK, captioned with the application title; a final "."
    // is added when the message's last character sorts after ".".
    virtual void ShowError(const std::string& message) = 0;
    // A plain message: OK, captioned with the application title.
    virtual void ShowMessage(const std::string& message) = 0;
    // A warning captioned "Avertissement" with "&Oui" (default) and "&Non" (Escape); true
    // only for "&Oui".
    virtual bool Confirm(const std::string& message) = 0;
};

// Message texts mark line breaks with a carriage return; the desktop wants a line feed.
std::string DisplayText(const std::string& message);

}  // namespace veltrac
