/*
 * Runs the pending Qt events, and pauses the calling thread through the termination watcher when
 * one was given, else by a plain sleep.
 */
#include "platform/EventPump.h"

#include "platform/Termination.h"

#include <QCoreApplication>
#include <QThread>

namespace veltrac::platform {

void TQtEventPump::ProcessEvents() {
    QCoreApplication::processEvents();
}

void TQtEventPump::Wait(int milliseconds) {
    if (termination_) {
        termination_->WaitUnlessStopped(milliseconds);
        return;
    }
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

}  // namespace veltrac::platform
