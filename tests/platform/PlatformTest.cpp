// The desktop stand-ins that can be checked without a desktop.
#include "core/Color.h"
#include "platform/Appearance.h"
#include "platform/ApplicationTitle.h"
#include "platform/DialogPlacement.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/ProgramFolder.h"
#include "platform/QtDialogs.h"
#include "platform/SingleInstance.h"
#include "platform/Sound.h"
#include "platform/SystemLocale.h"
#include "platform/Termination.h"
#include "platform/WindowActivation.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLocale>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>

using namespace veltrac;

namespace {

// Writes down the keys and the requests to draw that reach a window.
class TEventLog : public QObject {
public:
    explicit TEventLog(QStringList& seen) : seen_(seen) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            seen_ << QStringLiteral("key");
        } else if (event->type() == QEvent::UpdateRequest) {
            seen_ << QStringLiteral("draw");
        }
        // False lets the event go on to the window: the log watches without changing what is
        // handled.
        return false;
    }

private:
    QStringList& seen_;
};

}  // namespace

// Qt Test calls a slot ending in _data first, then runs the slot of the same name once for each
// row. Most of the cases work on temporary folders or fake places, so that the user's own lock and
// socket are left alone.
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
    void dialogCentredOnItsOwner_data();
    void dialogCentredOnItsOwner();
    void pauseAnswersTheDisplay();
    void oneProgramPerDataFolder();
    void laterStartWaitsForAFirstThatIsEnding();
    void lockThatCannotBeHadFailsClosed();
    void lockFolderIsAlwaysPrivate();
    void secondStartPassesItsActivationToken_data();
    void secondStartPassesItsActivationToken();
    void startupCompleteMessage_data();
    void startupCompleteMessage();
    void boxesBelongToTheShownWindow_data();
    void boxesBelongToTheShownWindow();
};

void PlatformTest::applicationTitle_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/opt/veltrac/Veltrac"
                           << "Veltrac";
    // The extension goes, the first character stays as it is and the rest is lowered: VELTRAC.EXE
    // gives VELTRAC, then Veltrac.
    QTest::newRow("upper case") << "/x/VELTRAC.EXE"
                                << "Veltrac";
    QTest::newRow("first letter kept") << "/x/veltrac"
                                       << "veltrac";
    QTest::newRow("last extension only") << "/x/My.Prog.bin"
                                         << "My.prog";
    // A leading dot does not start an extension here, otherwise nothing would be left of the name.
    // The dot counts as the first character, so the H is lowered.
    QTest::newRow("dot file") << "/x/.Hidden"
                              << ".hidden";
}

void PlatformTest::applicationTitle() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitleOf(path), title);
}

void PlatformTest::filesAreFoundWhateverTheirCase() {
    QTemporaryDir dir;
    // The unnamed QFile closes at the end of the statement and leaves an empty file, which is
    // enough for a search by name. The result expected below is the spelling on disk, not the one
    // asked for, since a case-sensitive file system opens nothing else.
    QFile(dir.filePath(QStringLiteral("veltrac.HLP"))).open(QIODevice::WriteOnly);
    QCOMPARE(FindInFolder(dir.path(), QStringLiteral("Veltrac.hlp")),
             dir.filePath(QStringLiteral("veltrac.HLP")));
    QCOMPARE(FindInFolder(dir.path(), QStringLiteral("Veltrac.HLP")),
             dir.filePath(QStringLiteral("veltrac.HLP")));
    QCOMPARE(FindInFolder(dir.path(), QStringLiteral("Autre.hlp")), QString());
}

void PlatformTest::localeDates() {
    // The C locale names no country, and the values expected for it are the French ones: day
    // first, French month names. Month arrays count from 0, so index 1 is February.
    const TLocaleDates c = LocaleDatesOf(QLocale::c());
    QCOMPARE(QString::fromStdString(c.shortDateFormat), QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(QString::fromStdString(c.longMonthNames[1]), QStringLiteral("février"));

    const TLocaleDates fr = LocaleDatesOf(QLocale(QLocale::French, QLocale::France));
    QCOMPARE(QString::fromStdString(fr.shortDateFormat), QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(fr.order, TDateFieldOrder::DMY);
    QCOMPARE(QString::fromStdString(fr.shortMonthNames[1]), QStringLiteral("févr."));

    const TLocaleDates us = LocaleDatesOf(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(us.order, TDateFieldOrder::MDY);
    QCOMPARE(QString::fromStdString(us.shortDateFormat), QStringLiteral("M/d/yyyy"));
    QCOMPARE(QString::fromStdString(us.shortMonthNames[0]), QStringLiteral("Jan"));
}

void PlatformTest::colours() {
    QCOMPARE(ToQColor(clRed), QColor(255, 0, 0));
    // Red sits in the low byte: 0x00FF8040 splits into blue FF, green 80 and red 40, while QColor
    // takes red first. The next line checks the way back with the same number.
    QCOMPARE(ToQColor(0x00FF8040), QColor(0x40, 0x80, 0xFF));
    QCOMPARE(FromQColor(QColor(0x40, 0x80, 0xFF)), 0x00FF8040);
    // The tool-tip colour is fixed: texts are laid on it in fixed colours.
    QCOMPARE(ToQColor(clInfoBk), QColor(255, 255, 220));
    // These two follow the desktop's palette, so they are compared with the palette in force
    // rather than with fixed numbers.
    QCOMPARE(ToQColor(clBtnFace), QGuiApplication::palette().color(QPalette::Button));
    QCOMPARE(ToQColor(clWindowText), QGuiApplication::palette().color(QPalette::WindowText));
}

void PlatformTest::soundNamesAreBareFileNames() {
    QTemporaryDir dir;
    QFile(dir.filePath(QStringLiteral("rappel.wav"))).open(QIODevice::WriteOnly);
    // The current folder belongs to the whole process. It is changed because Locate looks for bare
    // names there, and put back because this one is deleted when the test returns.
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QCOMPARE(QString::fromStdString(TQtSound::Locate("rappel.wav")),
             dir.filePath(QStringLiteral("rappel.wav")));
    QCOMPARE(TQtSound::Locate("../rappel.wav"), std::string());
    QCOMPARE(TQtSound::Locate("absent.wav"), std::string());
    QDir::setCurrent(before);
}

void PlatformTest::carriageReturnsBreakMessageLines() {
    QCOMPARE(DisplayText("A\rB"), std::string("A\nB"));
}

void PlatformTest::stopSignalReachesTheEventLoop() {
    // The watcher has to exist before the signal is raised: SIGTERM's default action would end the
    // test program. StopRequested then arrives through the event loop, hence the wait on the spy.
    TTerminationWatcher watcher;
    QSignalSpy stop(&watcher, &TTerminationWatcher::StopRequested);
    std::raise(SIGTERM);
    QVERIFY(stop.wait(5000));
    QCOMPARE(stop.count(), 1);
}

void PlatformTest::stopSignalCutsThePauseShort() {
    TTerminationWatcher watcher;
    // The pump is given the watcher so that a stop can end its pause. The pause asked for below is
    // long enough that coming back from it quickly, with one StopRequested counted, shows the
    // signal cut it short.
    TQtEventPump pump(&watcher);
    QSignalSpy stop(&watcher, &TTerminationWatcher::StopRequested);
    std::raise(SIGTERM);
    // The request is delivered from inside the pause, before the event loop runs again.
    pump.Wait(600000);
    QCOMPARE(stop.count(), 1);
}

void PlatformTest::dialogCentredOnItsOwner_data() {
    QTest::addColumn<QRect>("ownerFrame");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("frame");  // where the dialog's frame goes
    const QRect screen(0, 0, 1280, 1024);
    // The main window under a 29-pixel title bar and 5-pixel borders; a box of 278 by 77.
    QTest::newRow("centres match")
        << QRect(226, 112, 361, 348) << screen << QRect(262, 230, 288, 111);
    // Centring alone would give x = -200 + (361 - 288) / 2 = -164 and y = -20 + (348 - 111) / 2 =
    // 98. Only x is off the screen, so x becomes 0 and y stays.
    QTest::newRow("owner near the top left: kept on the screen")
        << QRect(-200, -20, 361, 348) << screen << QRect(0, 98, 288, 111);
    // Centring gives 1136, 1068. The frame must end at the screen's edges, so it moves back to
    // 1280 - 288 = 992 and 1024 - 111 = 913.
    QTest::newRow("owner near the bottom right: kept on the screen")
        << QRect(1100, 950, 361, 348) << screen << QRect(992, 913, 288, 111);
    // An empty screen rectangle means no limits: the negative x of -164 is kept.
    QTest::newRow("no screen known")
        << QRect(-200, -20, 361, 348) << QRect() << QRect(-164, 98, 288, 111);
}

void PlatformTest::dialogCentredOnItsOwner() {
    QFETCH(QRect, ownerFrame);
    QFETCH(QRect, screen);
    QFETCH(QRect, frame);
    const QRect client = ownerFrame.adjusted(5, 29, -5, -5);
    // CentredOnOwner works on the area inside the borders, while the rows give whole frames. The
    // same margins are therefore taken off the owner's frame above and added back here: 278 by 77
    // becomes 288 by 111.
    const QRect placed =
        CentredOnOwner(QSize(278, 77), ownerFrame, client, screen).adjusted(-5, -29, 5, 5);
    QCOMPARE(placed, frame);
    // The centres can only be expected to match where nothing had to be moved to stay on the
    // screen.
    if (screen.isValid() && screen.contains(ownerFrame)) {
        // Within a pixel: an even size has no middle pixel.
        QVERIFY((placed.center() - ownerFrame.center()).manhattanLength() <= 1);
    }
}

void PlatformTest::pauseAnswersTheDisplay() {
    QWindow window;
    window.resize(50, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // What the window is asked during the pause is answered in it, not after.
    QStringList seen;
    TEventLog log(seen);
    // The filter goes in once the window is exposed, so that its first drawing is not in the log.
    window.installEventFilter(&log);
    QWindow* target = &window;
    // The timer fires when events next run, which is inside Wait. No events are run between Wait
    // and the comparison, so a draw that was put off until after the pause would be absent from
    // the list.
    QTimer::singleShot(0, &window, [target] { target->requestUpdate(); });
    TQtEventPump().Wait(300);
    QCOMPARE(seen, QStringList{QStringLiteral("draw")});
}

namespace {

using TStart = TSingleInstance::TStart;

// A later start of the program, in a thread of its own so that this one can answer it.
class TLaterStart {
public:
    TLaterStart(const QString& dataFolder, const QString& lockFolder,
                std::chrono::milliseconds wait = std::chrono::seconds(20),
                const QString& activationToken = QString())
        : thread_(QThread::create([this, dataFolder, lockFolder, wait, activationToken] {
              TSingleInstance later(dataFolder, lockFolder);
              later.SetActivationToken(activationToken);
              outcome_ = later.Acquire(wait);
          })) {
        thread_->start();
    }

    // Runs this thread's events until the later start has its outcome.
    TStart Outcome() {
        // The program being asked lives in this thread and can answer only while its events run. A
        // plain wait would leave both sides waiting for each other until the later start's time
        // ran out, so short waits and event handling take turns.
        while (!thread_->wait(QDeadlineTimer(20))) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        // No lock is needed to read this: the thread has ended once wait returns true.
        return outcome_;
    }

private:
    // Declared before thread_, so it has its value before the thread object is made.
    TStart outcome_ = TStart::Failed;
    std::unique_ptr<QThread> thread_;
};

}  // namespace

void PlatformTest::oneProgramPerDataFolder() {
    QTemporaryDir locks;
    QTemporaryDir data;
    QTemporaryDir otherData;
    auto first = std::make_unique<TSingleInstance>(data.path(), locks.path());
    QSignalSpy comeUp(first.get(), &TSingleInstance::ComeUpRequested);
    QCOMPARE(first->Acquire(), TStart::Alone);

    // The same folder by another path: the first is asked to come up, and says it does.
    TLaterStart second(data.path() + QStringLiteral("/."), locks.path());
    QCOMPARE(second.Outcome(), TStart::BroughtUp);
    QCOMPARE(comeUp.count(), 1);

    // Same lock folder, other data folder: the lock goes by the data folder, so both programs may
    // run at once.
    TSingleInstance elsewhere(otherData.path(), locks.path());
    QCOMPARE(elsewhere.Acquire(), TStart::Alone);

    // Closed, the first answers no more; a later start waits for it, here in vain.
    first->StopListening();
    TLaterStart waiting(data.path(), locks.path(), std::chrono::milliseconds(300));
    // The first still holds the lock although it no longer listens. The later start can neither
    // take the folder nor be answered, and gives up after its 300 milliseconds.
    QCOMPARE(waiting.Outcome(), TStart::NotAnswering);
    QCOMPARE(comeUp.count(), 1);

    // Once the first has ended, the folder is free again; a socket left by a program that was
    // killed (its name there, no one listening) is no obstacle, and the next is brought up.
    first.reset();
    {
        // This instance does not call Acquire: it only works out the lock and socket paths.
        const TSingleInstance paths(data.path(), locks.path());
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(paths.SocketPath());
        std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
        // Closing a bound Unix socket does not delete its file. That leaves a name which exists
        // and refuses connections, as after a kill.
        const int killed = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(::bind(killed, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
        ::close(killed);
        QVERIFY(QFileInfo(paths.SocketPath()).exists());
    }
    TSingleInstance third(data.path(), locks.path());
    // Binding to a name that exists fails, so the leftover has to be cleared away first. The
    // fourth start then proves that the third really listens on that name.
    QCOMPARE(third.Acquire(), TStart::Alone);
    QSignalSpy thirdComeUp(&third, &TSingleInstance::ComeUpRequested);
    TLaterStart fourth(data.path(), locks.path());
    QCOMPARE(fourth.Outcome(), TStart::BroughtUp);
    QCOMPARE(thirdComeUp.count(), 1);
}

void PlatformTest::laterStartWaitsForAFirstThatIsEnding() {
    // A first program that is closing: it holds the lock, takes the later start's request
    // without answering, and ends.
    QTemporaryDir locks;
    QTemporaryDir data;
    const TSingleInstance paths(data.path(), locks.path());
    const int lock =
        ::open(QFile::encodeName(paths.LockPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // flock ties a lock to the open file, not to the process. A second open of the same path, even
    // in this program, is therefore refused, which lets one process play both sides.
    QVERIFY(lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) == 0);
    QLocalServer closing;
    QVERIFY(closing.listen(paths.SocketPath()));
    bool asked = false;
    // This runs while Outcome handles events. The order is that of a program shutting down: the
    // request is read, the connection dropped without an answer, the server closed, and the lock
    // freed last by closing its descriptor.
    connect(&closing, &QLocalServer::newConnection, this, [&] {
        QLocalSocket* socket = closing.nextPendingConnection();
        socket->waitForReadyRead(5000);
        asked = !socket->readAll().isEmpty();
        socket->abort();
        closing.close();
        ::close(lock);
    });

    TLaterStart later(data.path(), locks.path());
    // Losing the connection must not count as an answer or as a failure: the later start goes on
    // to take the freed lock.
    QCOMPARE(later.Outcome(), TStart::Alone);
    QVERIFY(asked);
}

void PlatformTest::lockThatCannotBeHadFailsClosed() {
    QTemporaryDir locks;
    QTemporaryDir data;
    const TSingleInstance paths(data.path(), locks.path());
    const QByteArray lockPath = QFile::encodeName(paths.LockPath());
    // The target of the link case, which does not exist beforehand. If the lock file were opened
    // through the link and created, it would appear here, and the last check of the loop looks for
    // that.
    const QString elsewhere = locks.filePath(QStringLiteral("elsewhere"));
    struct Case {
        const char* name;
        QString lockFolder;
        std::function<bool()> prepare;  // false: cannot be set up here
    };
    const Case cases[] = {
        {"no lock folder", QString(), [] { return true; }},
        {"relative lock folder", QStringLiteral("locks"), [] { return true; }},
        {"lock file a link", locks.path(),
         [&] { return QFile::link(elsewhere, paths.LockPath()); }},
        {"lock file another user's", locks.path(),
         [&] {
             const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
             // Giving a file away needs root. Without it the case reports false and is skipped,
             // and the file it made is removed at the start of the next turn.
             const bool made = fd >= 0 && ::fchown(fd, 65534, 65534) == 0;
             ::close(fd);
             return made && ::geteuid() == 0;
         }},
        {"lock path a folder", locks.path(), [&] { return QDir().mkdir(paths.LockPath()); }},
    };
    for (const Case& c : cases) {
        // One of the two calls clears what the previous case left: remove takes a file or a link,
        // rmdir an empty folder. The other fails harmlessly.
        QFile::remove(paths.LockPath());
        QDir().rmdir(paths.LockPath());
        if (!c.prepare()) {
            qInfo("skipped \"%s\": needs root", c.name);
            continue;
        }
        TSingleInstance instance(data.path(), c.lockFolder);
        // Failed rather than Alone: a start that cannot be sure of the lock must not run as if it
        // had it. It also has to give a reason in Failure.
        QVERIFY2(instance.Acquire() == TStart::Failed, c.name);
        QVERIFY2(!instance.Failure().isEmpty(), c.name);
        QVERIFY2(!QFile::exists(elsewhere), c.name);
    }
}

void PlatformTest::lockFolderIsAlwaysPrivate() {
    QTemporaryDir scratch;
    const QString base = scratch.path();
    const QString uid = QString::number(::geteuid());
    // chmod sets the mode exactly, whatever the umask took away in mkpath. The answer is false
    // when a step is refused, as when a user other than root gives a folder away.
    const auto folder = [](const QString& path, mode_t mode, uid_t owner = ::geteuid()) {
        QDir().mkpath(path);
        const QByteArray p = QFile::encodeName(path);
        return ::chmod(p.constData(), mode) == 0 && ::chown(p.constData(), owner, owner) == 0;
    };
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* name;
        std::function<bool(TLockFolderPlaces&)> prepare;  // false: needs root
        QString chosen;                                   // below the scratch folder, "" for none
    };
    const QString run = base + QStringLiteral("/run");
    const QString qtRun = base + QStringLiteral("/qtrun");
    const QString cache = base + QStringLiteral("/cache");
    const QString tmp = base + QStringLiteral("/tmp");
    // The places hold Qt's folder as a function, so the rows wrap a fixed path in one. The path is
    // captured by copy and outlives the call.
    const auto qtGives = [](const QString& path) { return [path] { return path; }; };
    const Case cases[] = {
        {"runtime folder set and private",
         [&](auto& p) {
             p.runtimeFolder = run;
             p.qtRuntime = qtGives(qtRun);
             return folder(run, 0700) && folder(qtRun, 0700);
         },
         QStringLiteral("/run")},
        {"runtime folder unset, Qt's private",
         [&](auto& p) {
             p.qtRuntime = qtGives(qtRun);
             return folder(qtRun, 0700);
         },
         QStringLiteral("/qtrun")},
        {"runtime folder open to others, Qt gives none",
         [&](auto& p) {
             p.runtimeFolder = run;
             p.qtRuntime = qtGives(QString());
             return folder(run, 0755);
         },
         QStringLiteral("/cache/Veltrac")},
        {"runtime folder another user's, Qt's too",
         [&](auto& p) {
             p.runtimeFolder = run;
             p.qtRuntime = qtGives(qtRun);
             return root && folder(run, 0700, 65534) && folder(qtRun, 0700, 65534);
         },
         QStringLiteral("/cache/Veltrac")},
        {"runtime folder a link to a private one",
         [&](auto& p) {
             // A link is refused even though it leads to a folder with the right owner and mode.
             p.runtimeFolder = base + QStringLiteral("/link");
             return folder(run, 0700) && QFile::link(run, p.runtimeFolder);
         },
         QStringLiteral("/cache/Veltrac")},
        {"runtime folder relative",
         [&](auto& p) {
             p.runtimeFolder = QStringLiteral("run");
             return true;
         },
         QStringLiteral("/cache/Veltrac")},
        {"runtime folder too deep for a socket's name",
         [&](auto& p) {
             // A Unix socket's path must fit in 108 bytes on Linux. The 100 letters, the scratch
             // folder and the socket's own name together go past that, so a folder that is
             // otherwise fit is passed over.
             p.runtimeFolder = base + QStringLiteral("/") + QString(100, QLatin1Char('r'));
             return folder(p.runtimeFolder, 0700);
         },
         QStringLiteral("/cache/Veltrac")},
        {"no cache folder set: the home's",
         [&](auto& p) {
             p.cacheHome.clear();
             p.home = base + QStringLiteral("/home");
             return true;
         },
         QStringLiteral("/home/.cache/Veltrac")},
        {"own folder left open to others is closed again",
         [&](auto&) { return folder(cache + QStringLiteral("/Veltrac"), 0755); },
         QStringLiteral("/cache/Veltrac")},
        {"cache's folder taken by a link",
         [&](auto&) { return folder(run, 0700) && QFile::link(run, cache + "/Veltrac"); },
         QStringLiteral("/tmp/veltrac-") + uid},
        {"cache's folder another user's",
         [&](auto&) { return root && folder(cache + QStringLiteral("/Veltrac"), 0700, 65534); },
         QStringLiteral("/tmp/veltrac-") + uid},
        {"neither home nor cache folder",
         [&](auto& p) {
             p.cacheHome.clear();
             return true;
         },
         QStringLiteral("/tmp/veltrac-") + uid},
        {"temporary folder's name planted by another user: the home's",
         [&](auto& p) {
             // The home is the last resort, tried after the cache folder and the temporary one.
             // Both are taken in this row, which is what brings the choice down to it.
             p.home = base + QStringLiteral("/home");
             return root && folder(run, 0700) && QFile::link(run, cache + "/Veltrac") &&
                    folder(tmp + QStringLiteral("/veltrac-") + uid, 0700, 65534);
         },
         QStringLiteral("/home/.veltrac")},
        {"every place taken",
         [&](auto&) {
             // With no home set either, nothing is left, and the answer is an empty string rather
             // than a shared folder.
             return folder(run, 0700) && QFile::link(run, cache + "/Veltrac") &&
                    QFile::link(run, tmp + QStringLiteral("/veltrac-") + uid);
         },
         QString()},
    };
    for (const Case& c : cases) {
        for (const QString& path : {run, qtRun, cache, tmp, base + QStringLiteral("/link"),
                                    base + QStringLiteral("/home")}) {
            // remove comes first because a path may be a link: it is then deleted itself, and
            // removeRecursively finds nothing to follow. On a real folder remove fails and the
            // second call does the work.
            QFile::remove(path);
            QDir(path).removeRecursively();
        }
        QDir().mkpath(cache);
        // Open to everyone with the sticky bit, like a system's temporary folder. The owner
        // changes only when run as root; the result is ignored because the folder and its mode are
        // already in place by then.
        folder(tmp, 01777, 0);
        TLockFolderPlaces places;
        places.cacheHome = cache;
        places.temporary = tmp;
        if (!c.prepare(places)) {
            qInfo("skipped \"%s\": needs root", c.name);
            continue;
        }
        const QString chosen = ChooseLockFolder(places);
        QVERIFY2(chosen == (c.chosen.isEmpty() ? QString() : base + c.chosen),
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.name), chosen)));
        if (!chosen.isEmpty()) {
            // Qt's permission flags keep the group in 0x0070 and others in 0x0007, so 0x0077
            // covers everyone but the owner. This also catches the row whose folder starts at 0755
            // and has to be closed.
            QVERIFY2((QFileInfo(chosen).permissions() & 0x0077) == 0, c.name);
        }
    }
}

void PlatformTest::secondStartPassesItsActivationToken_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("passed");
    QTest::newRow("xdg-activation token")
        << QStringLiteral("2f9c1a7e0b6d4f3a") << QStringLiteral("2f9c1a7e0b6d4f3a");
    QTest::newRow("startup notification id")
        << QStringLiteral("launcher-1234-host-veltrac-0_TIME45678")
        << QStringLiteral("launcher-1234-host-veltrac-0_TIME45678");
    // A token may end in the very word of the request, so the reader must not find the request by
    // looking at how the text ends.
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
    TSingleInstance first(data.path(), locks.path());
    QSignalSpy comeUp(&first, &TSingleInstance::ComeUpRequested);
    QCOMPARE(first.Acquire(), TStart::Alone);

    // The later start waits for the first's answer: its request is read on another thread.
    TLaterStart second(data.path(), locks.path(), std::chrono::seconds(20), given);
    // Waiting on the spy runs this thread's events, which lets the first read the request. Outcome
    // then collects what the other thread got back.
    QVERIFY(comeUp.wait(5000));
    QCOMPARE(second.Outcome(), TStart::BroughtUp);
    QCOMPARE(comeUp.count(), 1);
    QCOMPARE(comeUp.at(0).at(0).toString(), passed);
}

void PlatformTest::startupCompleteMessage_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("plain") << QStringLiteral("host-42-veltrac_TIME7")
                           << QByteArray("remove: ID=host-42-veltrac_TIME7");
    // The space calls for quotes around the value, and inside them a backslash goes before each
    // quote and each backslash, so c\d is sent as c\\d.
    QTest::newRow("space, quote, backslash")
        << QStringLiteral("a b\"c\\d") << QByteArray("remove: ID=\"a b\\\"c\\\\d\"");
}

void PlatformTest::startupCompleteMessage() {
    QFETCH(QString, id);
    QFETCH(QByteArray, message);
    QCOMPARE(StartupCompleteMessage(id), message);
}

// A box stays above the main window and is centred on it while the window is shown (on
// Wayland, the compositor places it as the window's child); with the window hidden (the
// start-up check, the tray) it stands alone.
void PlatformTest::boxesBelongToTheShownWindow_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("windowShown");
    QTest::newRow("message, window shown") << QStringLiteral("message") << true;
    QTest::newRow("confirmation, window shown") << QStringLiteral("confirm") << true;
    QTest::newRow("error, window shown") << QStringLiteral("error") << true;
    QTest::newRow("message, window hidden") << QStringLiteral("message") << false;
}

void PlatformTest::boxesBelongToTheShownWindow() {
    QFETCH(QString, box);
    QFETCH(bool, windowShown);
    QWidget window;
    // Centred on the window and centred on the screen thus give different places, and the check
    // below can tell them apart.
    window.setGeometry(20, 30, 360, 240);  // off the centre of the screen
    if (windowShown) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    TQtDialogs dialogs;
    dialogs.SetOwner(&window);

    bool seen = false;
    QWindow* parent = nullptr;
    QPoint centre;
    // The dialog calls return only when the box is closed, so the look at it is arranged
    // beforehand. The timer fires in the box's own event loop, notes its parent and centre while
    // it is still up, then closes it with done.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (shown == nullptr) {
            return;
        }
        seen = true;
        parent = shown->windowHandle()->transientParent();
        centre = shown->geometry().center();
        shown->done(0);
    });
    if (box == QStringLiteral("message")) {
        dialogs.ShowMessage("Vous avez au moins 1 note à écheance");
    } else if (box == QStringLiteral("confirm")) {
        dialogs.Confirm("Etes-vous sur ?");
    } else {
        dialogs.ShowError("Impossible de créer le fichier");
    }
    QVERIFY(seen);
    // A hidden window must not become the parent: the box would then hang on a window that is not
    // on the screen.
    QCOMPARE(parent, windowShown ? window.windowHandle() : nullptr);
    if (windowShown) {
        // Halving whole numbers can shift a centre by one pixel on each axis, hence a total of 2.
        QVERIFY2(
            (centre - window.geometry().center()).manhattanLength() <= 2,
            qPrintable(QStringLiteral("box centred at %1,%2").arg(centre.x()).arg(centre.y())));
    }
}

QTEST_MAIN(PlatformTest)
#include "PlatformTest.moc"
