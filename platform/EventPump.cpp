#include "platform/EventPump.h"

#include <QCoreApplication>
#include <QThread>

namespace veltrac::platform {

void TQtEventPump::ProcessEvents() {
    QCoreApplication::processEvents();
}

void TQtEventPump::Wait(int milliseconds) {
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

}  // namespace veltrac::platform
