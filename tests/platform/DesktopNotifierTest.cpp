// The desktop notification on a session bus of the test's own, with a notification service
// of its own: a click comes back with the service's activation token for the window.
#include "platform/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using namespace veltrac;

namespace {

// The fake service is registered at this path, and Signal names the same path and interface. The
// D-Bus name, the Q_CLASSINFO string and these constants have to agree for messages to meet.
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// The service's side: shows nothing, gives every message the same id.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    static constexpr uint kId = 7;

public slots:
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
    uint Notify(const QString&, uint, const QString&, const QString&, const QString&,
                const QStringList&, const QVariantMap&, int) {
        emit notified();
        // The reply leaves after notified() has been emitted, when the slot returns.
        return kId;
    }
    void CloseNotification(uint) {}

signals:
    void notified();
};

}  // namespace

// The whole class shares one private bus and one service connection, set up by initTestCase. Each
// row then makes its own notifier, waits for its message to arrive and plays the service's signals
// back to it.
class DesktopNotifierTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void clickCarriesTheActivationToken_data();
    void clickCarriesTheActivationToken();

private:
    void Signal(const QString& name, const QVariantList& arguments);

    QProcess bus_;
    std::unique_ptr<QDBusConnection> service_;
    FakeNotifications notifications_;
};

void DesktopNotifierTest::initTestCase() {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        // A skip in initTestCase skips the class's other tests too; cleanupTestCase still runs,
        // which is why it checks the daemon's state.
        QSKIP("dbus-daemon is missing (package dbus-daemon)");
    }
    bus_.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address")});
    // The daemon prints its address once it is ready, so this wait also serves as the wait for its
    // start.
    QVERIFY(bus_.waitForReadyRead(10000));
    const QByteArray address = bus_.readLine().trimmed();
    QVERIFY(!address.isEmpty());
    // The program's notifier talks to "the session bus": this one, from its first use on.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    // A named connection of its own keeps the service apart from the shared session connection, so
    // that messages really cross the bus.
    service_ = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(QString::fromLatin1(address), QStringLiteral("service")));
    QVERIFY(service_->isConnected());
    QVERIFY(service_->registerObject(kPath, &notifications_, QDBusConnection::ExportAllSlots));
    QVERIFY(service_->registerService(QStringLiteral("org.freedesktop.Notifications")));
}

void DesktopNotifierTest::cleanupTestCase() {
    // The service lets go of its connection before the daemon is stopped. The name given to
    // disconnectFromBus must be the one used in connectToBus.
    service_.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("service"));
    if (bus_.state() != QProcess::NotRunning) {
        bus_.terminate();
        bus_.waitForFinished(5000);
    }
}

void DesktopNotifierTest::Signal(const QString& name, const QVariantList& arguments) {
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, name);
    signal.setArguments(arguments);
    QVERIFY(service_->send(signal));
}

void DesktopNotifierTest::clickCarriesTheActivationToken_data() {
    QTest::addColumn<QVariantList>("tokenFor");  // the ActivationToken signal's id, or none
    QTest::addColumn<QString>("clicked");
    QTest::newRow("token, then the click (services of protocol 1.2)")
        << QVariantList{FakeNotifications::kId} << QStringLiteral("jeton-1");
    QTest::newRow("a click without a token (older services)") << QVariantList{} << QString();
    // Token for id 8, click on id 7: the click still counts, but the token is not taken for it, so
    // Clicked carries an empty string.
    QTest::newRow("the token of another program's message")
        << QVariantList{FakeNotifications::kId + 1} << QString();
}

void DesktopNotifierTest::clickCarriesTheActivationToken() {
    QFETCH(QVariantList, tokenFor);
    QFETCH(QString, clicked);
    TDbusNotifier notifier(QStringLiteral("veltrac"));
    QSignalSpy clicks(&notifier, &IDesktopNotifier::Clicked);
    QSignalSpy notified(&notifications_, &FakeNotifications::notified);
    notifier.Notify(QStringLiteral("Veltrac"), QStringLiteral("Vous avez au moins 1 note"));
    // The signals must not overtake the reply that tells the notifier its id. The wait returns
    // after the Notify slot has finished and replied, and D-Bus keeps the order of messages sent
    // on one connection.
    QVERIFY(notified.wait(10000));

    // What a click makes the service send: the token first, then the action.
    if (!tokenFor.isEmpty()) {
        Signal(QStringLiteral("ActivationToken"), {tokenFor.first(), QStringLiteral("jeton-1")});
    }
    Signal(QStringLiteral("ActionInvoked"), {FakeNotifications::kId, QStringLiteral("default")});
    QVERIFY(clicks.wait(10000));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toString(), clicked);
}

QTEST_MAIN(DesktopNotifierTest)
#include "DesktopNotifierTest.moc"
