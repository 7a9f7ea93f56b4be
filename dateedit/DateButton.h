#pragma once

#include <QPushButton>

namespace veltrac {

// The "..." button at the right end of a date edit: opens the month calendar for its parent
// edit and writes the picked date back. It never takes the focus, so moving onto it does not
// count as leaving the edit.
class TDateButton : public QPushButton {
    Q_OBJECT

public:
    explicit TDateButton(QWidget* edit);

    // What a click does; runs before any other receiver of clicked().
    virtual void Click();
};

}  // namespace veltrac
