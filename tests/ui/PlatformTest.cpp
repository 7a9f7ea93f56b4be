// The desktop stand-ins that can be checked without a desktop.
#include "core/Color.h"
#include "platform/Appearance.h"
#include "platform/ApplicationTitle.h"
#include "platform/Dialogs.h"
#include "platform/SingleInstance.h"
#include "platform/Sound.h"
#include "platform/SystemLocale.h"
#include "platform/Termination.h"
#include "platform/WindowActivation.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>

using namespace veltrac;

// Checks the pieces that stand between the program and the desktop by calling them directly and
// comparing results. Name, date, colour and text conversions are compared with fixed values or
// with the running palette, and file lookups run against temporary folders. The signal and
// single-instance tests work inside this one process: they raise a real SIGTERM, or create several
// instances over one lock folder, then run the event loop through a signal spy until the notice
// arrives. A slot ending in _data fills the rows on which its namesake is run once each.
class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    void applicationTitle_data();
    void applicationTitle();
    void filesAreFoundWhateverTheirCase();
    void localeDates();
    void colours();
    void soundNamesAreBareFileNames();
    void carriageReturnsBreakMessageLines();
    void stopSignalReachesTheEventLoop();
    void stopSignalCutsThePauseShort();
    void oneProgramPerDataFolder();
    void secondStartPassesItsActivationToken_data();
    void secondStartPassesItsActivationToken();
    void startupCompleteMessage_data();
    void startupCompleteMessage();
};

// The rows fix the rule: the folder and the last extension go, the first character stays as given
// and the rest becomes lower case. So My.Prog.bin loses .bin and comes out as My.prog.
void PlatformTest::applicationTitle_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/opt/veltrac/Veltrac"
                           << "Veltrac";
    QTest::newRow("upper case") << "/x/VELTRAC.EXE"
                                << "Veltrac";
    QTest::newRow("first letter kept") << "/x/veltrac"
                                       << "veltrac";
    QTest::newRow("last extension only") << "/x/My.Prog.bin"
                                         << "My.prog";
    // The leading dot counts as the first character here, not as the start of an extension. The H
    // is therefore lowered like any later letter.
    QTest::newRow("dot file") << "/x/.Hidden"
                              << ".hidden";
}

void PlatformTest::applicationTitle() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(platform::ApplicationTitleOf(path), title);
}

void PlatformTest::filesAreFoundWhateverTheirCase() {
    QTemporaryDir dir;
    QFile(dir.filePath(QStringLiteral("veltrac.HLP"))).open(QIODevice::WriteOnly);
    // The answer carries the name as it is on disk, not as it was asked for, so the caller can
    // open it on a file system that tells cases apart.
    QCOMPARE(platform::FindInFolder(dir.path(), QStringLiteral("Veltrac.hlp")),
             dir.filePath(QStringLiteral("veltrac.HLP")));
    QCOMPARE(platform::FindInFolder(dir.path(), QStringLiteral("Veltrac.HLP")),
             dir.filePath(QStringLiteral("veltrac.HLP")));
    QCOMPARE(platform::FindInFolder(dir.path(), QStringLiteral("Autre.hlp")), QString());
}

void PlatformTest::localeDates() {
    // The C locale is expected to give French names and day-first dates rather than English ones.
    // The name lists start at 0, so index 1 is February.
    const TLocaleDates c = platform::LocaleDatesOf(QLocale::c());
    QCOMPARE(QString::fromStdString(c.shortDateFormat), QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(QString::fromStdString(c.longMonthNames[1]), QStringLiteral("février"));

    const TLocaleDates fr = platform::LocaleDatesOf(QLocale(QLocale::French, QLocale::France));
    QCOMPARE(QString::fromStdString(fr.shortDateFormat), QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(fr.order, TDateFieldOrder::DMY);
    QCOMPARE(QString::fromStdString(fr.shortMonthNames[1]), QStringLiteral("févr."));

    const TLocaleDates us =
        platform::LocaleDatesOf(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(us.order, TDateFieldOrder::MDY);
    QCOMPARE(QString::fromStdString(us.shortDateFormat), QStringLiteral("M/d/yyyy"));
    QCOMPARE(QString::fromStdString(us.shortMonthNames[0]), QStringLiteral("Jan"));
}

void PlatformTest::colours() {
    QCOMPARE(platform::ToQColor(clRed), QColor(255, 0, 0));
    // Red sits in the lowest byte and blue in the third: 0x00FF8040 gives red 0x40, green 0x80 and
    // blue 0xFF. The next check takes the same value back the other way.
    QCOMPARE(platform::ToQColor(0x00FF8040), QColor(0x40, 0x80, 0xFF));
    QCOMPARE(platform::FromQColor(QColor(0x40, 0x80, 0xFF)), 0x00FF8040);
    // The system colours are compared with the live palette rather than with numbers, so the
    // checks hold under whatever theme the test runs.
    QCOMPARE(platform::ToQColor(clInfoBk), QGuiApplication::palette().color(QPalette::ToolTipBase));
    QCOMPARE(platform::ToQColor(clBtnFace), QGuiApplication::palette().color(QPalette::Button));
    QCOMPARE(platform::ToQColor(clWindowText),
             QGuiApplication::palette().color(QPalette::WindowText));
}

void PlatformTest::soundNamesAreBareFileNames() {
    QTemporaryDir dir;
    QFile(dir.filePath(QStringLiteral("rappel.wav"))).open(QIODevice::WriteOnly);
    const QString before = QDir::currentPath();
    // The bare name is found because the folder holding the file is made current. The previous
    // folder is put back at the end, before the temporary one is removed.
    QDir::setCurrent(dir.path());
    QCOMPARE(QString::fromStdString(platform::TQtSound::Locate("rappel.wav")),
             dir.filePath(QStringLiteral("rappel.wav")));
    QCOMPARE(platform::TQtSound::Locate("../rappel.wav"), std::string());
    QCOMPARE(platform::TQtSound::Locate("absent.wav"), std::string());
    QDir::setCurrent(before);
}

void PlatformTest::carriageReturnsBreakMessageLines() {
    QCOMPARE(platform::DisplayText("A\rB"), std::string("A\nB"));
}

void PlatformTest::stopSignalReachesTheEventLoop() {
    // The watcher must exist before the signal is raised, since SIGTERM otherwise ends the process
    // by default.
    platform::TTerminationWatcher watcher;
    QSignalSpy stop(&watcher, &platform::TTerminationWatcher::StopRequested);
    std::raise(SIGTERM);
    QVERIFY(stop.wait(5000));
    QCOMPARE(stop.count(), 1);
}

void PlatformTest::stopSignalCutsThePauseShort() {
    platform::TTerminationWatcher watcher;
    QSignalSpy stop(&watcher, &platform::TTerminationWatcher::StopRequested);
    std::raise(SIGTERM);
    // The request is delivered from inside the pause, before the event loop runs again.
    watcher.WaitUnlessStopped(60000);
    QCOMPARE(stop.count(), 1);
    // Without a request the pause is only a pause.
    watcher.WaitUnlessStopped(1);
    // Still one: the request already delivered is not announced again by a later pause.
    QCOMPARE(stop.count(), 1);
}

void PlatformTest::oneProgramPerDataFolder() {
    QTemporaryDir locks;
    QTemporaryDir data;
    QTemporaryDir otherData;
    // Held by pointer so that it can be ended halfway through the test, while the other instances
    // live on.
    auto first = std::make_unique<platform::TSingleInstance>(data.path(), locks.path());
    QSignalSpy comeUp(first.get(), &platform::TSingleInstance::ComeUpRequested);
    QVERIFY(first->Acquire());

    // The same folder by another path: refused, and the first is asked to come up.
    platform::TSingleInstance second(data.path() + QStringLiteral("/."), locks.path());
    QVERIFY(!second.Acquire());
    // The first instance can only answer once this thread runs its event loop, which wait() does.
    // The spy's wait() counts emissions made after it starts, so the request must not be delivered
    // during the refused Acquire().
    QVERIFY(comeUp.wait(5000));
    QCOMPARE(comeUp.count(), 1);

    // The lock folder is shared but the data folder differs, so a refusal depends on the data
    // folder alone.
    platform::TSingleInstance elsewhere(otherData.path(), locks.path());
    QVERIFY(elsewhere.Acquire());

    // Once the first has ended, the folder is free again.
    first.reset();
    // The refused second instance is still alive here, which shows that a refusal leaves no hold
    // on the folder.
    platform::TSingleInstance third(data.path(), locks.path());
    QVERIFY(third.Acquire());
}

void PlatformTest::secondStartPassesItsActivationToken_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("passed");
    QTest::newRow("xdg-activation token")
        << QStringLiteral("2f9c1a7e0b6d4f3a") << QStringLiteral("2f9c1a7e0b6d4f3a");
    QTest::newRow("startup notification id")
        << QStringLiteral("launcher-1234-host-veltrac-0_TIME45678")
        << QStringLiteral("launcher-1234-host-veltrac-0_TIME45678");
    // The token's own ending must not be taken for the request and cut off.
    QTest::newRow("ending like the request")
        << QStringLiteral("9a3e-come-up") << QStringLiteral("9a3e-come-up");
    QTest::newRow("none") << QString() << QString();
    // Not tokens: the request to come up still goes through, without them.
    QTest::newRow("line feed") << QStringLiteral("abc\ncome-up") << QString();
    QTest::newRow("space") << QStringLiteral("a b") << QString();
    QTest::newRow("not ASCII") << QStringLiteral("jeton-é") << QString();
    QTest::newRow("too long") << QString(600, QLatin1Char('x')) << QString();
}

void PlatformTest::secondStartPassesItsActivationToken() {
    QFETCH(QString, given);
    QFETCH(QString, passed);
    QTemporaryDir locks;
    QTemporaryDir data;
    platform::TSingleInstance first(data.path(), locks.path());
    QSignalSpy comeUp(&first, &platform::TSingleInstance::ComeUpRequested);
    QVERIFY(first.Acquire());

    platform::TSingleInstance second(data.path(), locks.path());
    // Set before Acquire(), because the refused Acquire() is what sends the request, with the
    // token in it.
    second.SetActivationToken(given);
    QVERIFY(!second.Acquire());
    QVERIFY(comeUp.wait(5000));
    QCOMPARE(comeUp.count(), 1);
    // First emission, first argument: the token, or an empty string when none was given or it was
    // turned down.
    QCOMPARE(comeUp.at(0).at(0).toString(), passed);
}

void PlatformTest::startupCompleteMessage_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("plain") << QStringLiteral("host-42-veltrac_TIME7")
                           << QByteArray("remove: ID=host-42-veltrac_TIME7");
    // An id with special characters is put in quotes, with a backslash before each inner quote and
    // backslash: a b"c\d is sent as "a b\"c\\d". The plain id above goes without quotes.
    QTest::newRow("space, quote, backslash")
        << QStringLiteral("a b\"c\\d") << QByteArray("remove: ID=\"a b\\\"c\\\\d\"");
}

void PlatformTest::startupCompleteMessage() {
    QFETCH(QString, id);
    QFETCH(QByteArray, message);
    QCOMPARE(platform::StartupCompleteMessage(id), message);
}

// Supplies the application object that the palette checks and the spies' event loop need.
QTEST_MAIN(PlatformTest)
#include "PlatformTest.moc"
