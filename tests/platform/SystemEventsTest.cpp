// What reaches the program from the system rather than from its window: stop signals,
// midnight, a change of the system's time zone, the loss of the display.
#include "platform/DayChange.h"
#include "platform/DisplayLoss.h"
#include "platform/Termination.h"

#include <unistd.h>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <optional>
#include <thread>

using namespace veltrac;

class SystemEventsTest : public QObject {
    Q_OBJECT

private slots:
    void stopSignalsNeverBlockTheirHandler();
    void aNewTimeZoneMovesMidnight();
    void midnightWakesOnceAndTheNextIsWaitedFor();
    void displayLossMessages_data();
    void displayLossMessages();
    void displayLossSavesOnTheEventLoopsThread();
    void displayLossFromAnotherThreadIsAStopRequest();
};

void SystemEventsTest::stopSignalsNeverBlockTheirHandler() {
    TTerminationWatcher watcher;
    QSignalSpy stop(&watcher, &TTerminationWatcher::StopRequested);
    // Far more requests than the pipe to the event loop holds, none read yet: a blocking
    // write would hang in the handler for good.
    for (int i = 0; i < 100000; ++i) {
        std::raise(SIGTERM);
    }
    // With the pipe full the handler's write fails: the interrupted code's errno stays.
    errno = EDOM;
    std::raise(SIGTERM);
    QCOMPARE(errno, EDOM);

    QVERIFY(stop.wait(5000));
    QCoreApplication::processEvents();
    QCOMPARE(stop.count(), 1);  // however many came, the program stops once
}

void SystemEventsTest::aNewTimeZoneMovesMidnight() {
    QTemporaryDir etc;
    const QString zone = etc.filePath(QStringLiteral("localtime"));
    QVERIFY(QFile::link(QStringLiteral("/usr/share/zoneinfo/Europe/Paris"), zone));
    TDayChangeWatcher days(nullptr, zone);
    QSignalSpy changed(&days, &IDayChangeWatcher::DayMayHaveChanged);
    days.Start();

    // Another file of the folder changes: nothing. Then the zone is set the way the system's
    // tools do it, a new link renamed over the old one: the day may have changed.
    QFile other(etc.filePath(QStringLiteral("adjtime")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("0.0 0 0.0\n");
    other.close();
    const QString next = etc.filePath(QStringLiteral("localtime.new"));
    QVERIFY(QFile::link(QStringLiteral("/usr/share/zoneinfo/Pacific/Kiritimati"), next));
    QVERIFY(std::rename(next.toLocal8Bit().constData(), zone.toLocal8Bit().constData()) == 0);
    QVERIFY(changed.wait(5000));
    QCOMPARE(changed.count(), 1);

    // A zone file rewritten in place counts too.
    QVERIFY(QFile::remove(zone));
    QFile copied(zone);
    QVERIFY(copied.open(QIODevice::WriteOnly));
    copied.write("TZif");
    copied.close();
    QTRY_VERIFY(changed.count() >= 2);
    days.Stop();
}

namespace {

// What the kernel says of this process's timer on the wall clock set for a moment and
// cancelled when the clock is set: the seconds until it runs out, -1 without one, or -2 with
// more than one.
double DayTimerLeft() {
    double left = -1;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd :
         fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const QByteArray link = fds.filePath(fd).toLocal8Bit();
        if (::readlink(link.constData(), target, sizeof target - 1) < 0 ||
            qstrcmp(target, "anon_inode:[timerfd]") != 0) {
            continue;
        }
        QFile info(QStringLiteral("/proc/self/fdinfo/") + fd);
        if (!info.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QString text = QString::fromLatin1(info.readAll());
        const auto flags =
            QRegularExpression(QStringLiteral("settime flags:\\s*(\\d+)")).match(text);
        const auto value =
            QRegularExpression(QStringLiteral("it_value: \\((\\d+), (\\d+)\\)")).match(text);
        if (!flags.hasMatch() || flags.captured(1).toInt(nullptr, 8) != 3 || !value.hasMatch()) {
            continue;
        }
        if (left != -1) {
            return -2;
        }
        left = value.captured(1).toDouble() + value.captured(2).toDouble() / 1e9;
    }
    return left;
}

// A time zone of its own for the process, whose next midnight is half a second to a second
// and a half away, for as long as it lives.
class ZoneWithMidnightSoon {
public:
    ZoneWithMidnightSoon() : saved_(qgetenv("TZ")) {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        midnight_ = now.tv_sec + (now.tv_nsec < 500'000'000 ? 1 : 2);
        // Local time is midnight_ + east, a whole number of days; POSIX zones count west.
        long east = (24 * 3600 - midnight_ % (24 * 3600)) % (24 * 3600);
        if (east > 12 * 3600) {
            east -= 24 * 3600;
        }
        const long west = -east;
        const long size = west < 0 ? -west : west;
        qputenv("TZ", QStringLiteral("VEL%1%2:%3:%4")
                          .arg(west < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                          .arg(size / 3600, 2, 10, QLatin1Char('0'))
                          .arg(size / 60 % 60, 2, 10, QLatin1Char('0'))
                          .arg(size % 60, 2, 10, QLatin1Char('0'))
                          .toLatin1());
        ::tzset();
    }
    ~ZoneWithMidnightSoon() {
        if (saved_.isNull()) {
            qunsetenv("TZ");
        } else {
            qputenv("TZ", saved_);
        }
        ::tzset();
    }
    std::time_t Midnight() const { return midnight_; }

private:
    QByteArray saved_;
    std::time_t midnight_ = 0;
};

}  // namespace

void SystemEventsTest::midnightWakesOnceAndTheNextIsWaitedFor() {
    // On the real clock, at a real midnight: once it has passed, the seconds that time() gives
    // still show the day before for up to a clock tick.
    TDayChangeWatcher days;
    QSignalSpy changed(&days, &IDayChangeWatcher::DayMayHaveChanged);
    std::optional<ZoneWithMidnightSoon> zone;
    double first = -1;
    // Set for the zone's midnight, unless this test was held up until it had come.
    for (int tries = 0; tries < 5 && !(first > 0 && first <= 2); ++tries) {
        days.Stop();
        zone.emplace();
        days.Start();
        first = DayTimerLeft();
    }
    QVERIFY2(first > 0 && first <= 2, qPrintable(QString::number(first)));

    QVERIFY(changed.wait(5000));
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    QVERIFY(now.tv_sec >= zone->Midnight());
    // Set for the next midnight, a day later: not for the one just passed.
    const double next = DayTimerLeft();
    QVERIFY2(next > 24 * 3600 - 60 && next <= 24 * 3600, qPrintable(QString::number(next)));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(changed.count(), 1);
    days.Stop();
}

void SystemEventsTest::displayLossMessages_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("lost");
    // Qt 6.4's own words when the connection to the display breaks.
    QTest::newRow("X11 event loop") << int(QtWarningMsg)
                                    << QStringLiteral(
                                           "The X11 connection broke (error 1). Did "
                                           "the X11 server die?")
                                    << true;
    QTest::newRow("X11 library") << int(QtWarningMsg)
                                 << QStringLiteral("The X11 connection broke: I/O error (code 1)")
                                 << true;
    QTest::newRow("Wayland compositor gone")
        << int(QtWarningMsg)
        << QStringLiteral("The Wayland connection broke. Did the Wayland compositor die?") << true;
    QTest::newRow("Wayland protocol error")
        << int(QtWarningMsg)
        << QStringLiteral("The Wayland connection experienced a fatal error: Protocol error")
        << true;
    // Everything else Qt says goes by.
    QTest::newRow("an X11 request error")
        << int(QtWarningMsg)
        << QStringLiteral("QXcbConnection: XCB error: 3 (BadWindow), sequence: 1") << false;
    QTest::newRow("quoted inside another message")
        << int(QtWarningMsg) << QStringLiteral("Test: The X11 connection broke") << false;
    QTest::newRow("a debug message")
        << int(QtDebugMsg) << QStringLiteral("The X11 connection broke (error 1).") << false;
}

void SystemEventsTest::displayLossMessages() {
    QFETCH(int, type);
    QFETCH(QString, message);
    QFETCH(bool, lost);
    QCOMPARE(IsDisplayLostMessage(static_cast<QtMsgType>(type), message), lost);
}

void SystemEventsTest::displayLossSavesOnTheEventLoopsThread() {
    int saves = 0;
    {
        TDisplayLossGuard guard([&saves] { ++saves; });
        qWarning("The X11 connection broke (error %d). Did the X11 server die?", 1);
        QCOMPARE(saves, 1);
        // Whatever Qt says while the program saves is only passed on.
        qWarning("The X11 connection broke: I/O error (code 1)");
        qWarning("another warning");
        QCOMPARE(saves, 1);
    }
    qWarning("The X11 connection broke (error 1). Did the X11 server die?");  // guard gone
    QCOMPARE(saves, 1);
}

void SystemEventsTest::displayLossFromAnotherThreadIsAStopRequest() {
    int saves = 0;
    TTerminationWatcher termination;
    QSignalSpy stop(&termination, &TTerminationWatcher::StopRequested);
    TDisplayLossGuard guard([&saves] { ++saves; });
    // Qt's Wayland plugin may find the broken connection on a thread of its own, and ends the
    // process when the message returns: that thread waits while the event loop saves.
    std::thread([] {
        qWarning("The Wayland connection broke. Did the Wayland compositor die?");
    }).detach();
    QVERIFY(stop.wait(5000));
    QCOMPARE(saves, 0);
}

QTEST_MAIN(SystemEventsTest)
#include "SystemEventsTest.moc"
