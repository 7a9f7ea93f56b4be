/*
 * Runs pending Qt events on request, and holds a pause in a local event loop that a timer or a
 * stop request ends.
 */
#include "platform/EventPump.h"

#include "platform/Termination.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace veltrac {

void TQtEventPump::ProcessEvents() {
    QCoreApplication::processEvents();
}

void TQtEventPump::Wait(int milliseconds) {
    QEventLoop pause;
    QTimer end;
    end.setSingleShot(true);
    // A coarse timer may be off by 5%, which is 50 ms in a pause of 1000.
    end.setTimerType(Qt::PreciseTimer);
    QObject::connect(&end, &QTimer::timeout, &pause, &QEventLoop::quit);
    if (termination_ != nullptr) {
        QObject::connect(termination_, &TTerminationWatcher::StopRequested, &pause,
                         &QEventLoop::quit);
    }
    end.start(milliseconds);
    pause.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace veltrac
