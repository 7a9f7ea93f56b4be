#pragma once

#include "ui/WarnedWindow.h"

#include <QObject>
#include <QString>
#include <string>
#include <vector>

class QWidget;

namespace veltrac {
class TNoteBook;
}

namespace veltrac {
class IDayChangeWatcher;
class IDesktopNotifier;
}  // namespace veltrac

namespace veltrac {

struct TServices;

// While the main window is hidden in the notification area, looks at the due notes again
// each time the day changes, by the start-up check's rule but without touching the window or
// the files. When some are due it shows a desktop notification and plays the alarm once,
// and leaves the window hidden: a click on the notification brings it up, and with it the
// usual start-up check. While the window is shown it does nothing.
class THiddenDueWarning final : public QObject {
    Q_OBJECT
public:
    THiddenDueWarning(IWarnedWindow& window, TServices& services, IDayChangeWatcher& days,
                      IDesktopNotifier& notifier, QObject* parent = nullptr);

    // The notification's text: the due message, then one line per due note's title.
    static QString Text(const TNoteBook& book, const std::vector<int>& notes);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DayMayHaveChanged();

    IWarnedWindow& window_;
    TServices& services_;
    IDayChangeWatcher& days_;
    IDesktopNotifier& notifier_;
    std::string day_;  // the day the due notes were last looked at, as date text
};

}  // namespace veltrac
