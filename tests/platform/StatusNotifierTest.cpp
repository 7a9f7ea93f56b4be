// The icon on the session bus: when it counts as held (the rule over what the program knows,
// then the real thing on a bus of the test's own, with a watcher of its own that lists, drops
// and outlives its hosts as the desktops' do), and what the icon tells the hosts.
#include "platform/StatusNotifierHold.h"
#include "platform/StatusNotifierItem.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QMutex>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <memory>

using namespace veltrac;

namespace {

const QString kWatcherName = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString kHostName = QStringLiteral("org.kde.StatusNotifierHost-4242");

// A host's first question to an item: all its properties.
QDBusMessage ReadItem(const QString& item) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        item.section(u'/', 0, 0), u'/' + item.section(u'/', 1),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    call << QStringLiteral("org.kde.StatusNotifierItem");
    return call;
}

// A panel's watcher: lists the items registered with it until told to drop them, and says a
// host is registered as long as the test wants, whether or not a host's name is on the bus.
// It runs in a thread of its own, as a panel does in a process of its own: the icon's first
// question at start waits for its answer.
class FakeWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ Items)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ HostRegistered)
    Q_PROPERTY(int ProtocolVersion READ ProtocolVersion)
public:
    explicit FakeWatcher(QDBusConnection& bus) : bus_(bus) {}
    QStringList Items() const { return items_; }
    bool HostRegistered() const { return hostRegistered; }
    int ProtocolVersion() const { return 0; }

    bool hostRegistered = true;
    std::atomic<bool> listAtOnce = true;  // lists an item as it registers; else at List()
    // Reads an item's properties as it registers, as a watcher that is its own host does
    // (GNOME's, XFCE's, sway's bar); Plasma's, apart from its panel, never does.
    std::atomic<bool> readsItems = true;

    Q_INVOKABLE void List() {
        items_ = pending_;
        Signal(QStringLiteral("StatusNotifierItemRegistered"), pending_.value(0));
    }
    Q_INVOKABLE void DropAll() {
        const QStringList dropped = std::exchange(items_, {});
        pending_.clear();
        for (const QString& item : dropped) {
            Signal(QStringLiteral("StatusNotifierItemUnregistered"), item);
        }
    }
    QStringList Registered() const {
        const QMutexLocker lock(&mutex_);
        return registered_;
    }

public slots:
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message) {
        const QString item = service.startsWith(u'/')
                                 ? message.service() + service
                                 : service + QStringLiteral("/StatusNotifierItem");
        {
            const QMutexLocker lock(&mutex_);
            registered_ << item;
        }
        pending_ = {item};
        if (listAtOnce) {
            List();
        }
        if (readsItems) {
            bus_.asyncCall(ReadItem(item));
        }
    }
    void RegisterStatusNotifierHost(const QString&) {}

private:
    void Signal(const QString& name, const QString& item) {
        QDBusMessage signal = QDBusMessage::createSignal(
            kWatcherPath, QStringLiteral("org.kde.StatusNotifierWatcher"), name);
        signal << item;
        bus_.send(signal);
    }

    QDBusConnection& bus_;
    mutable QMutex mutex_;
    QStringList registered_;  // every item registered, in order
    QStringList items_;
    QStringList pending_;
};

// Who reads the icon once it is registered.
enum class TReader {
    Nobody,
    Watcher,         // the watcher, on its own connection
    Stranger,        // a program that is no host
    Host,            // a host, from the connection that holds its name
    HostBeforeName,  // a host that reads first and takes its name afterwards
};

}  // namespace

Q_DECLARE_METATYPE(veltrac::TStatusNotifierFacts)
Q_DECLARE_METATYPE(TReader)

class StatusNotifierTest : public QObject {
    Q_OBJECT
private slots:
    void heldRule_data();
    void heldRule();
    void listsItem_data();
    void listsItem();

    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void heldOnlyOnceListed();
    void hostNameGoneWhileTheWatcherStays();
    void droppedByTheHost();
    void watcherThatIsItsOwnHost();
    void heldOnceAHostReadsIt_data();
    void heldOnceAHostReadsIt();
    void whatTheHostsRead();

private:
    // A panel's host: its own name on the bus, on a connection of its own.
    void StartHost();
    void StopHost();
    // The host reads the icon from that connection, its name taken or not yet; the read is
    // answered when this returns.
    void HostReads(const QString& item, bool named);
    void TakeHostName();
    // Installs the icon on a new path, waited for until the host holds it.
    std::unique_ptr<TStatusNotifierPath> HeldIcon();

    // Calls the icon as a host does, the icon answering from this thread's events.
    QDBusMessage CallItem(const QString& item, const QString& interface, const QString& method,
                          const QVariantList& arguments);
    void Tell(const char* method) {
        QMetaObject::invokeMethod(watcher_.get(), method, Qt::BlockingQueuedConnection);
    }

    QProcess bus_;
    QString address_;
    QThread watcherThread_;
    std::unique_ptr<QDBusConnection> watcherBus_;
    std::unique_ptr<FakeWatcher> watcher_;
    int hosts_ = 0;
};

void StatusNotifierTest::heldRule_data() {
    QTest::addColumn<TStatusNotifierFacts>("facts");
    QTest::addColumn<bool>("hostThere");
    QTest::addColumn<bool>("held");
    using F = TStatusNotifierFacts;
    // watcher, host registered, host names, names seen, registered, listed, read by a host,
    // refused
    QTest::newRow("held: listed and read, with a host of its own name")
        << F{true, true, 1, true, true, true, true, false} << true << true;
    QTest::newRow("registered, not listed yet")
        << F{true, true, 1, true, true, false, true, false} << true << false;
    QTest::newRow("listed, not read by a host yet")
        << F{true, true, 1, true, true, true, false, false} << true << false;
    QTest::newRow("dropped by the host")
        << F{true, true, 1, true, true, false, true, true} << false << false;
    QTest::newRow("the panel gone, its watcher saying a host is there")
        << F{true, true, 0, true, true, true, true, false} << false << false;
    QTest::newRow("a watcher that is its own host and read the icon")
        << F{true, true, 0, false, true, true, true, false} << true << true;
    QTest::newRow("a lone watcher listing what no host read: the panel gone before the program")
        << F{true, true, 0, false, true, true, false, false} << true << false;
    QTest::newRow("a watcher without a host")
        << F{true, false, 0, false, true, true, true, false} << false << false;
    QTest::newRow("a host's name and no watcher")
        << F{false, false, 1, true, false, false, false, false} << false << false;
}

void StatusNotifierTest::heldRule() {
    QFETCH(TStatusNotifierFacts, facts);
    QFETCH(bool, hostThere);
    QFETCH(bool, held);
    QCOMPARE(StatusNotifierHostThere(facts), hostThere);
    QCOMPARE(StatusNotifierHeld(facts), held);
}

void StatusNotifierTest::listsItem_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("listed");
    QTest::newRow("name and path")
        << QStringList{QStringLiteral(":1.4/StatusNotifierItem")} << true;
    QTest::newRow("name alone") << QStringList{QStringLiteral(":1.4")} << true;
    QTest::newRow("among others") << QStringList{QStringLiteral(":1.9/StatusNotifierItem"),
                                                 QStringLiteral(":1.4/StatusNotifierItem")}
                                  << true;
    QTest::newRow("a longer name")
        << QStringList{QStringLiteral(":1.45/StatusNotifierItem")} << false;
    QTest::newRow("none") << QStringList{} << false;
}

void StatusNotifierTest::listsItem() {
    QFETCH(QStringList, items);
    QFETCH(bool, listed);
    QCOMPARE(ListsItem(items, QStringLiteral(":1.4")), listed);
    QVERIFY(!ListsItem(items, QString()));
}

void StatusNotifierTest::initTestCase() {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        QSKIP("dbus-daemon is missing (package dbus-daemon)");
    }
    bus_.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address")});
    QVERIFY(bus_.waitForReadyRead(10000));
    address_ = QString::fromLatin1(bus_.readLine().trimmed());
    QVERIFY(!address_.isEmpty());
    // The icon talks to "the session bus": this one, from its first use on.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toLatin1());
}

void StatusNotifierTest::init() {
    const QLatin1String function(QTest::currentTestFunction());
    if (function == QLatin1String("heldRule") || function == QLatin1String("listsItem")) {
        return;  // the rule's tables need no bus
    }
    watcherBus_ = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(address_, QStringLiteral("watcher")));
    QVERIFY(watcherBus_->isConnected());
    watcher_ = std::make_unique<FakeWatcher>(*watcherBus_);
    if (!watcherThread_.isRunning()) {
        watcherThread_.start();
    }
    watcher_->moveToThread(&watcherThread_);
    QVERIFY(watcherBus_->registerObject(
        kWatcherPath, watcher_.get(),
        QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
    QVERIFY(watcherBus_->registerService(kWatcherName));
}

void StatusNotifierTest::cleanup() {
    StopHost();
    if (watcherBus_) {
        watcherBus_->unregisterService(kWatcherName);
        watcherBus_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("watcher"));
    }
    if (watcher_) {
        // Deleted in its own thread, where its calls are answered.
        FakeWatcher* watcher = watcher_.release();
        QMetaObject::invokeMethod(
            watcher, [watcher] { delete watcher; }, Qt::BlockingQueuedConnection);
    }
}

QDBusMessage StatusNotifierTest::CallItem(const QString& item, const QString& interface,
                                          const QString& method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        item.section(u'/', 0, 0), u'/' + item.section(u'/', 1), interface, method);
    call.setArguments(arguments);
    QDBusPendingCall pending =
        QDBusConnection::connectToBus(address_, QStringLiteral("host-calls")).asyncCall(call);
    if (!QTest::qWaitFor([&pending] { return pending.isFinished(); }, 10000)) {
        return {};
    }
    return pending.reply();
}

void StatusNotifierTest::cleanupTestCase() {
    watcherThread_.quit();
    watcherThread_.wait();
    if (bus_.state() != QProcess::NotRunning) {
        bus_.terminate();
        bus_.waitForFinished(5000);
    }
}

void StatusNotifierTest::StartHost() {
    HostReads(QString(), true);
}

void StatusNotifierTest::HostReads(const QString& item, bool named) {
    const QString name = QStringLiteral("host-%1").arg(++hosts_);
    QDBusConnection host = QDBusConnection::connectToBus(address_, name);
    QVERIFY(host.isConnected());
    if (named) {
        QVERIFY(host.registerService(kHostName));
    }
    if (!item.isEmpty()) {
        QDBusPendingCall read = host.asyncCall(ReadItem(item));
        QTRY_VERIFY_WITH_TIMEOUT(read.isFinished(), 10000);
        QVERIFY(!read.isError());
    }
}

void StatusNotifierTest::TakeHostName() {
    QVERIFY(QDBusConnection(QStringLiteral("host-%1").arg(hosts_)).registerService(kHostName));
}

void StatusNotifierTest::StopHost() {
    if (hosts_ > 0) {
        QDBusConnection::disconnectFromBus(QStringLiteral("host-%1").arg(hosts_));
    }
}

std::unique_ptr<TStatusNotifierPath> StatusNotifierTest::HeldIcon() {
    auto path = std::make_unique<TStatusNotifierPath>();
    path->Watch();
    if (!path->HostPresent()) {
        return path;
    }
    path->Show(QIcon(), QStringLiteral("Montrer Veltrac v1.1 !"));
    // The caller checks Shown(): a check here could not stop it.
    [[maybe_unused]] const bool shown = QTest::qWaitFor([&path] { return path->Shown(); }, 10000);
    return path;
}

void StatusNotifierTest::heldOnlyOnceListed() {
    StartHost();
    watcher_->listAtOnce = false;
    auto path = std::make_unique<TStatusNotifierPath>();
    path->Watch();
    QVERIFY(path->HostPresent());
    QSignalSpy changed(path.get(), &ITrayPath::Changed);
    path->Show(QIcon(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(watcher_->Registered().size(), 1, 10000);
    // Registered but not shown by the host: the window may not hide yet.
    QTRY_VERIFY_WITH_TIMEOUT(!changed.isEmpty(), 10000);
    QVERIFY(!path->Shown());
    Tell("List");
    QTRY_VERIFY_WITH_TIMEOUT(path->Shown(), 10000);
}

void StatusNotifierTest::hostNameGoneWhileTheWatcherStays() {
    StartHost();
    auto path = HeldIcon();
    QVERIFY(path->Shown());
    // The panel goes; its watcher stays, lists the icon and says a host is registered.
    StopHost();
    QTRY_VERIFY_WITH_TIMEOUT(!path->HostPresent(), 10000);
    QVERIFY(!path->Shown());
    // A new panel: the icon may go there again.
    StartHost();
    QTRY_VERIFY_WITH_TIMEOUT(path->HostPresent(), 10000);
}

void StatusNotifierTest::droppedByTheHost() {
    StartHost();
    auto path = HeldIcon();
    QVERIFY(path->Shown());
    Tell("DropAll");
    QTRY_VERIFY_WITH_TIMEOUT(!path->Shown(), 10000);
    // Dropped counts as no host of this kind, until the hosts change.
    QVERIFY(!path->HostPresent());
    StopHost();
    StartHost();
    QTRY_VERIFY_WITH_TIMEOUT(path->HostPresent(), 10000);
}

void StatusNotifierTest::watcherThatIsItsOwnHost() {
    // No host's name on the bus ever: the watcher's word counts, and its list.
    auto path = HeldIcon();
    QVERIFY(path->Shown());
    Tell("DropAll");
    QTRY_VERIFY_WITH_TIMEOUT(!path->Shown(), 10000);
    QVERIFY(!path->HostPresent());
}

void StatusNotifierTest::heldOnceAHostReadsIt_data() {
    QTest::addColumn<TReader>("reader");
    QTest::addColumn<bool>("held");
    QTest::newRow("nobody: a lone watcher, its panel gone before the program")
        << TReader::Nobody << false;
    QTest::newRow("another program") << TReader::Stranger << false;
    QTest::newRow("the watcher, as its own host") << TReader::Watcher << true;
    QTest::newRow("a host, on its named connection") << TReader::Host << true;
    QTest::newRow("a host that takes its name after reading") << TReader::HostBeforeName << true;
}

void StatusNotifierTest::heldOnceAHostReadsIt() {
    QFETCH(TReader, reader);
    QFETCH(bool, held);
    watcher_->readsItems = reader == TReader::Watcher;
    auto path = std::make_unique<TStatusNotifierPath>();
    path->Watch();
    // No host's name on the bus: the watcher is taken at its word, and the icon goes to it.
    QVERIFY(path->HostPresent());
    path->Show(QIcon(), QString());
    QTRY_VERIFY_WITH_TIMEOUT(path->Facts().listed, 10000);
    const QString item = watcher_->Registered().last();
    if (reader == TReader::Stranger) {
        QCOMPARE(CallItem(item, QStringLiteral("org.freedesktop.DBus.Properties"),
                          QStringLiteral("GetAll"), {kItemInterface})
                     .type(),
                 QDBusMessage::ReplyMessage);
    } else if (reader == TReader::Host || reader == TReader::HostBeforeName) {
        HostReads(item, reader == TReader::Host);
        if (reader == TReader::HostBeforeName) {
            QVERIFY(!path->Shown());
            TakeHostName();
        }
    } else if (reader == TReader::Watcher) {
        QTRY_VERIFY_WITH_TIMEOUT(path->Facts().readByHost, 10000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(path->Shown(), held, 10000);
    QVERIFY(path->HostPresent());
    if (!held) {
        // The panel comes back and reads what its watcher lists: the icon is shown.
        HostReads(item, true);
        QTRY_VERIFY_WITH_TIMEOUT(path->Shown(), 10000);
    }
    if (reader == TReader::Watcher) {
        return;  // its host goes only with it
    }
    // The panel dies, its watcher still listing the icon: shown nowhere, as if dropped.
    StopHost();
    QTRY_VERIFY_WITH_TIMEOUT(!path->HostPresent(), 10000);
    QVERIFY(!path->Shown());
}

void StatusNotifierTest::whatTheHostsRead() {
    StartHost();
    auto path = HeldIcon();
    QVERIFY(path->Shown());
    const QString item = watcher_->Registered().last();
    const QDBusMessage reply =
        CallItem(item, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"),
                 {QStringLiteral("org.kde.StatusNotifierItem")});
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    const QVariantMap properties = qdbus_cast<QVariantMap>(reply.arguments().value(0));
    // A menu the hosts can read, with nothing in it.
    const QString menu = properties.value(QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    QVERIFY(!menu.isEmpty());
    const QDBusMessage layout =
        CallItem(item.section(u'/', 0, 0) + menu, QStringLiteral("com.canonical.dbusmenu"),
                 QStringLiteral("GetLayout"), {0, -1, QStringList()});
    QCOMPARE(layout.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(layout.signature(), QStringLiteral("u(ia{sv}av)"));
    const QDBusArgument root = layout.arguments().value(1).value<QDBusArgument>();
    int rootId = -1;
    QVariantMap rootProperties;
    QList<QDBusVariant> children{QDBusVariant(1)};
    root.beginStructure();
    root >> rootId >> rootProperties >> children;
    root.endStructure();
    QCOMPARE(rootId, 0);
    QVERIFY(children.isEmpty());
    QCOMPARE(properties.value(QStringLiteral("ItemIsMenu")).toBool(), false);
    QCOMPARE(properties.value(QStringLiteral("Category")).toString(),
             QStringLiteral("ApplicationStatus"));
    QCOMPARE(properties.value(QStringLiteral("Status")).toString(), QStringLiteral("Active"));
    QVERIFY(!properties.value(QStringLiteral("Id")).toString().isEmpty());
    // One property at a time, as sway's bar reads them; nothing may be written.
    const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
    const QDBusMessage tip = CallItem(item, propertiesInterface, QStringLiteral("Get"),
                                      {kItemInterface, QStringLiteral("ToolTip")});
    QCOMPARE(tip.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(tip.signature(), QStringLiteral("v"));
    const QDBusArgument tipValue =
        tip.arguments().value(0).value<QDBusVariant>().variant().value<QDBusArgument>();
    QCOMPARE(tipValue.currentSignature(), QStringLiteral("(sa(iiay)ss)"));
    QString tipIcon, tipTitle, tipText;
    tipValue.beginStructure();
    tipValue >> tipIcon;
    tipValue.beginArray();
    while (!tipValue.atEnd()) {
        tipValue.beginStructure();
        qint32 side = 0;
        QByteArray argb;
        tipValue >> side >> side >> argb;
        tipValue.endStructure();
    }
    tipValue.endArray();
    tipValue >> tipTitle >> tipText;
    tipValue.endStructure();
    QCOMPARE(tipTitle, QStringLiteral("Montrer Veltrac v1.1 !"));
    QCOMPARE(CallItem(item, propertiesInterface, QStringLiteral("Get"),
                      {kItemInterface, QStringLiteral("NoSuchProperty")})
                 .errorName(),
             QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"));
    QCOMPARE(CallItem(item, propertiesInterface, QStringLiteral("Set"),
                      {kItemInterface, QStringLiteral("Status"),
                       QVariant::fromValue(QDBusVariant(QStringLiteral("Passive")))})
                 .errorName(),
             QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"));
    // What a bus browser shows: the properties with their types, and the methods.
    const QDBusMessage description =
        CallItem(item, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                 QStringLiteral("Introspect"), {});
    QCOMPARE(description.type(), QDBusMessage::ReplyMessage);
    const QString xml = description.arguments().value(0).toString();
    QVERIFY2(xml.contains(QStringLiteral(
                 "<property name=\"IconPixmap\" type=\"a(iiay)\" access=\"read\"/>")),
             qPrintable(xml));
    QVERIFY2(xml.contains(QStringLiteral("<method name=\"Activate\">")), qPrintable(xml));

    // A left press, with the token the host gives first: reported once, the token taken once.
    QSignalSpy pressed(path.get(), &ITrayPath::LeftButtonPressed);
    QCOMPARE(CallItem(item, kItemInterface, QStringLiteral("ProvideXdgActivationToken"),
                      {QStringLiteral("jeton-7")})
                 .type(),
             QDBusMessage::ReplyMessage);
    QCOMPARE(CallItem(item, kItemInterface, QStringLiteral("Activate"), {10, 10}).type(),
             QDBusMessage::ReplyMessage);
    QTRY_COMPARE_WITH_TIMEOUT(pressed.count(), 1, 10000);
    QCOMPARE(path->TakeActivationToken(), QStringLiteral("jeton-7"));
    QCOMPARE(path->TakeActivationToken(), QString());
    // The other buttons report nothing.
    CallItem(item, kItemInterface, QStringLiteral("ContextMenu"), {10, 10});
    CallItem(item, kItemInterface, QStringLiteral("SecondaryActivate"), {10, 10});
    QCoreApplication::processEvents();
    QCOMPARE(pressed.count(), 1);
}

QTEST_MAIN(StatusNotifierTest)
#include "StatusNotifierTest.moc"
