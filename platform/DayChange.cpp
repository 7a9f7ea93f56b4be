#include "platform/DayChange.h"

#include <sys/timerfd.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>

namespace veltrac::platform {

std::time_t NextDayStart(std::time_t now) {
    std::tm local{};
    if (::localtime_r(&now, &local) == nullptr) {
        return now + 24 * 3600;
    }
    local.tm_mday += 1;
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;  // whatever offset that day has
    const std::time_t next = std::mktime(&local);
    // A result not later than now would fire the timer at once, again and again.
    return next > now ? next : now + 3600;
}

TDayChangeWatcher::TDayChangeWatcher(QObject* parent) : IDayChangeWatcher(parent) {
    fd_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0) {
        return;
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    notifier_->setEnabled(false);
    connect(notifier_, &QSocketNotifier::activated, this, &TDayChangeWatcher::Expired);
}

TDayChangeWatcher::~TDayChangeWatcher() {
    delete notifier_;
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void TDayChangeWatcher::Start() {
    if (fd_ < 0) {
        return;
    }
    Arm();
    notifier_->setEnabled(true);
}

void TDayChangeWatcher::Stop() {
    if (fd_ < 0) {
        return;
    }
    notifier_->setEnabled(false);
    const itimerspec off{};
    ::timerfd_settime(fd_, 0, &off, nullptr);
}

void TDayChangeWatcher::Arm() {
    itimerspec at{};
    at.it_value.tv_sec = NextDayStart(std::time(nullptr));
    ::timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &at, nullptr);
}

void TDayChangeWatcher::Expired() {
    // The count of expirations, or ECANCELED when the clock was set: either way the day may
    // have changed, and the next midnight is to be found again.
    std::uint64_t expirations = 0;
    if (::read(fd_, &expirations, sizeof expirations) < 0 && errno == EAGAIN) {
        return;
    }
    Arm();
    emit DayMayHaveChanged();
}

}  // namespace veltrac::platform
