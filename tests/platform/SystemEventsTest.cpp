// What reaches the program from the system rather than from its window: stop signals, a
// change of the system's time zone, the loss of the display.
#include "platform/DayChange.h"
#include "platform/DisplayLoss.h"
#include "platform/Termination.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <thread>

using namespace veltrac;

class SystemEventsTest : public QObject {
    Q_OBJECT

private slots:
    void stopSignalsNeverBlockTheirHandler();
    void aNewTimeZoneMovesMidnight();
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
