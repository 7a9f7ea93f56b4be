#include "platform/DayChange.h"

#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace veltrac {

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

TDayChangeWatcher::TDayChangeWatcher(QObject* parent, const QString& zoneFile)
    : IDayChangeWatcher(parent) {
    fd_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0) {
        return;
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    notifier_->setEnabled(false);
    connect(notifier_, &QSocketNotifier::activated, this, &TDayChangeWatcher::Expired);

    const QFileInfo zone(zoneFile);
    zoneFolder_ = QFile::encodeName(zone.path());
    zoneName_ = QFile::encodeName(zone.fileName());
    zoneFd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (zoneFd_ >= 0) {
        zoneNotifier_ = new QSocketNotifier(zoneFd_, QSocketNotifier::Read, this);
        zoneNotifier_->setEnabled(false);
        connect(zoneNotifier_, &QSocketNotifier::activated, this,
                &TDayChangeWatcher::ZoneFolderChanged);
    }
}

TDayChangeWatcher::~TDayChangeWatcher() {
    delete notifier_;
    delete zoneNotifier_;
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (zoneFd_ >= 0) {
        ::close(zoneFd_);
    }
}

void TDayChangeWatcher::Start() {
    if (fd_ < 0) {
        return;
    }
    if (zoneFd_ >= 0 && zoneWatch_ < 0) {
        zoneWatch_ =
            ::inotify_add_watch(zoneFd_, zoneFolder_.constData(),
                                IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE | IN_ONLYDIR);
        zoneNotifier_->setEnabled(zoneWatch_ >= 0);
    }
    // The zone may have changed while the window was shown.
    ::tzset();
    Arm(std::time(nullptr));
    notifier_->setEnabled(true);
}

void TDayChangeWatcher::Stop() {
    if (fd_ < 0) {
        return;
    }
    notifier_->setEnabled(false);
    const itimerspec off{};
    ::timerfd_settime(fd_, 0, &off, nullptr);
    if (zoneWatch_ >= 0) {
        zoneNotifier_->setEnabled(false);
        ::inotify_rm_watch(zoneFd_, zoneWatch_);
        zoneWatch_ = -1;
    }
}

void TDayChangeWatcher::ZoneFolderChanged() {
    alignas(inotify_event) char buffer[4096];
    bool zoneChanged = false;
    ssize_t n = 0;
    while ((n = ::read(zoneFd_, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            zoneChanged = zoneChanged || (event->len > 0 && zoneName_ == event->name);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (!zoneChanged || zoneWatch_ < 0) {
        return;
    }
    // The C library reads the zone again only when asked; midnight moves with it.
    ::tzset();
    Arm(std::time(nullptr));
    emit DayMayHaveChanged();
}

void TDayChangeWatcher::Arm(std::time_t from) {
    dayStart_ = NextDayStart(from);
    itimerspec at{};
    at.it_value.tv_sec = dayStart_;
    ::timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &at, nullptr);
}

void TDayChangeWatcher::Expired() {
    // The count of expirations, or ECANCELED when the clock was set: either way the day may
    // have changed, and the next midnight is to be found again.
    std::uint64_t expirations = 0;
    const ssize_t got = ::read(fd_, &expirations, sizeof expirations);
    if (got < 0 && errno == EAGAIN) {
        return;
    }
    // Run out: the day waited for has begun, even if time() does not say so yet. Its seconds
    // lag behind the timer by up to a clock tick, and the midnight just passed would be waited
    // for again, at once, over and over.
    const std::time_t now = std::time(nullptr);
    Arm(got > 0 ? std::max(now, dayStart_) : now);
    emit DayMayHaveChanged();
}

}  // namespace veltrac
