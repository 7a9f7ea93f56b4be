#include "platform/PaintThreads.h"

#include <QThreadPool>

namespace veltrac {

void KeepPaintingToOneHelperThread() {
    // One, not none: the painting thread waits until its pieces have been run.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

}  // namespace veltrac
