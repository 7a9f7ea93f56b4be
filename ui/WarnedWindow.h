#pragma once

#include <QString>

class QWidget;

namespace veltrac {
class TNoteBook;
}

namespace veltrac {

// What the warning needs of the main window.
class IWarnedWindow {
public:
    virtual ~IWarnedWindow() = default;
    // The window whose showing and hiding the warning follows.
    virtual QWidget& Widget() = 0;
    // The notes' values (titles, due dates, reminder choice).
    virtual const TNoteBook& Values() const = 0;
    // Brings the window up, as a click on the notification asks, vouched for by the token.
    virtual void ComeUp(const QString& activationToken) = 0;
};

}  // namespace veltrac
