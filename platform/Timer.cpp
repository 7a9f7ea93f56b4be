/*
 * Wraps a QTimer as an IDelay that the caller owns.
 */
#include "platform/Timer.h"

namespace veltrac {

TQtDelay::TQtDelay(int milliseconds) {
    timer_.setSingleShot(true);
    timer_.setInterval(milliseconds);
    // Signal to signal: a timeout is re-emitted as Elapsed.
    connect(&timer_, &QTimer::timeout, this, &IDelay::Elapsed);
}

std::unique_ptr<IDelay> TQtDelays::Make(int milliseconds) {
    return std::make_unique<TQtDelay>(milliseconds);
}

}  // namespace veltrac
