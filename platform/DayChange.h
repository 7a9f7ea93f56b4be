#pragma once

#include <QObject>
#include <QString>
#include <ctime>

class QSocketNotifier;

namespace veltrac {

// The first moment of the calendar day after the one that holds `now`, in the process's time
// zone. Always later than `now`, also where a daylight-saving change skips a midnight.
std::time_t NextDayStart(std::time_t now);

// Tells when the calendar day may have changed: at each local midnight, and each time the
// wall clock is set (by hand, by time synchronisation, on resume from suspend). It watches
// only between Start and Stop, and then wakes the program once a day.
class IDayChangeWatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void Start() = 0;
    virtual void Stop() = 0;

signals:
    void DayMayHaveChanged();
};

// A kernel timer on the wall clock (timerfd) at the next midnight, cancelled by the kernel
// when the clock is set, so that a jump is seen at once without any polling. A change of the
// system's time zone (the file `zoneFile` replaced or rewritten, watched with inotify) moves
// midnight: the timer is set again in the new zone.
class TDayChangeWatcher final : public IDayChangeWatcher {
    Q_OBJECT
public:
    explicit TDayChangeWatcher(QObject* parent = nullptr,
                               const QString& zoneFile = QStringLiteral("/etc/localtime"));
    ~TDayChangeWatcher() override;
    void Start() override;
    void Stop() override;

private:
    // Sets the timer for the first day start after `from`.
    void Arm(std::time_t from);
    void Expired();
    void ZoneFolderChanged();

    int fd_ = -1;
    std::time_t dayStart_ = 0;  // what the timer is set for
    QSocketNotifier* notifier_ = nullptr;
    // The zone file's folder: the file itself is usually a link replaced by a new one.
    QByteArray zoneFolder_;
    QByteArray zoneName_;
    int zoneFd_ = -1;
    int zoneWatch_ = -1;
    QSocketNotifier* zoneNotifier_ = nullptr;
};

}  // namespace veltrac
