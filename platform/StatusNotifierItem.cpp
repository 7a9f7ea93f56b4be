/*
 * Puts the program's icon in the desktop's tray through the StatusNotifier protocol on the session
 * bus. Watch comes first: it follows the watcher and the hosts' names and fills facts_, from which
 * HostPresent and Shown are worked out. Show then opens a connection of its own, exports the item
 * and an empty menu on it, and Register gives the connection's name to the watcher. The watcher's
 * list and a host's read of the properties complete the facts. Replies arrive later through the
 * event loop, so three counters tell the current ones from the outdated. Hide closes the
 * connection.
 */
#include "platform/StatusNotifierItem.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QMetaProperty>
#include <QtEndian>
#include <algorithm>
#include <utility>

namespace veltrac {

// One picture of the icon as the hosts read it: ARGB, 32 bits a pixel, most significant
// byte first.
struct TIconPixmap {
    qint32 width = 0;
    qint32 height = 0;
    QByteArray argb;
};
using TIconPixmaps = QList<TIconPixmap>;

struct TItemToolTip {
    QString iconName;
    TIconPixmaps pixmaps;
    QString title;
    QString text;
};

// The order of the fields is the format on the bus, (iiay): two 32-bit integers, then the bytes.
// The reading operator below must keep the same order.
QDBusArgument& operator<<(QDBusArgument& out, const TIconPixmap& pixmap) {
    out.beginStructure();
    out << pixmap.width << pixmap.height << pixmap.argb;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, TIconPixmap& pixmap) {
    in.beginStructure();
    in >> pixmap.width >> pixmap.height >> pixmap.argb;
    in.endStructure();
    return in;
}

// Gives (sa(iiay)ss). The pictures are written by the operator for TIconPixmap, one structure for
// each.
QDBusArgument& operator<<(QDBusArgument& out, const TItemToolTip& tip) {
    out.beginStructure();
    out << tip.iconName << tip.pixmaps << tip.title << tip.text;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, TItemToolTip& tip) {
    in.beginStructure();
    in >> tip.iconName >> tip.pixmaps >> tip.title >> tip.text;
    in.endStructure();
    return in;
}

// The menu a host reads over com.canonical.dbusmenu: one item, the root, with no children.
struct TMenuLayout {
    int id = 0;
    QVariantMap properties;
    QList<QDBusVariant> children;
};

struct TMenuItemProperties {
    int id = 0;
    QVariantMap properties;
};
using TMenuItemPropertiesList = QList<TMenuItemProperties>;

struct TMenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};
using TMenuEvents = QList<TMenuEvent>;

// Gives (ia{sv}av). The array is opened with the type of its elements because an empty one, as the
// root here has, must still carry its signature.
QDBusArgument& operator<<(QDBusArgument& out, const TMenuLayout& layout) {
    out.beginStructure();
    out << layout.id << layout.properties;
    out.beginArray(qMetaTypeId<QDBusVariant>());
    for (const QDBusVariant& child : layout.children) {
        out << child;
    }
    out.endArray();
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, TMenuLayout& layout) {
    in.beginStructure();
    in >> layout.id >> layout.properties >> layout.children;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const TMenuItemProperties& item) {
    out.beginStructure();
    out << item.id << item.properties;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, TMenuItemProperties& item) {
    in.beginStructure();
    in >> item.id >> item.properties;
    in.endStructure();
    return in;
}

// Gives (isvu), the element of the array that EventGroup receives.
QDBusArgument& operator<<(QDBusArgument& out, const TMenuEvent& event) {
    out.beginStructure();
    out << event.id << event.eventId << event.data << event.timestamp;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, TMenuEvent& event) {
    in.beginStructure();
    in >> event.id >> event.eventId >> event.data >> event.timestamp;
    in.endStructure();
    return in;
}

}  // namespace veltrac

// The macro has to stand outside the namespace and after the complete types. The lists of these
// types need no declaration, since Qt derives it from that of the element.
Q_DECLARE_METATYPE(veltrac::TIconPixmap)
Q_DECLARE_METATYPE(veltrac::TItemToolTip)
Q_DECLARE_METATYPE(veltrac::TMenuLayout)
Q_DECLARE_METATYPE(veltrac::TMenuItemProperties)
Q_DECLARE_METATYPE(veltrac::TMenuEvent)

namespace veltrac {

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kWatcherInterface = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// The item's Menu property names this path and Show exports the menu there; the two must agree.
const QString kMenuPath = QStringLiteral("/MenuBar");
const QString kBusService = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");
// The first question, at start, waits at most this long for a watcher that hangs.
constexpr int kStartAnswerMs = 2000;

// Builds the message without sending it. The questions about properties go out on the shared
// session connection, the registration on the icon's own.
QDBusMessage WatcherCall(const QString& interface, const QString& method) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, interface, method);
    // A watcher is looked for, never started.
    call.setAutoStartService(false);
    return call;
}

// The answer to Get is a variant around the value, which is why the callers unpack a QDBusVariant
// first.
QDBusMessage WatcherProperty(const QString& name) {
    QDBusMessage get = WatcherCall(kPropertiesInterface, QStringLiteral("Get"));
    get << kWatcherInterface << name;
    return get;
}

// Renders the icon at six sizes, so that a host can take the one nearest to its panel. An icon
// without pictures gives an empty list.
TIconPixmaps PixmapsOf(const QIcon& icon) {
    TIconPixmaps pixmaps;
    for (const int side : {16, 22, 24, 32, 48, 64}) {
        const QImage image =
            icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull()) {
            continue;
        }
        // The size comes from the image and not from the side asked for: QIcon may return a
        // smaller picture, or a larger one on a scaled screen, and the size must match the bytes
        // that follow.
        TIconPixmap pixmap{image.width(), image.height(), {}};
        // Four bytes a pixel with no gaps between rows: a picture of 16 by 16 takes 1024 bytes.
        pixmap.argb.resize(static_cast<qsizetype>(image.width()) * image.height() * 4);
        auto* out = reinterpret_cast<uchar*>(pixmap.argb.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x, out += 4) {
                // An ARGB32 pixel is one number in the machine's byte order. The pixel 0xFF112233
                // must go out as FF 11 22 33, which a plain copy would reverse on a little-endian
                // machine.
                qToBigEndian(line[x], out);
            }
        }
        pixmaps.append(pixmap);
    }
    return pixmaps;
}

}  // namespace

// An empty menu for the hosts that read one before they show an item (GNOME's tray): nothing
// to show, nothing to do.
class TEmptyMenu final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ Version)
    Q_PROPERTY(QString TextDirection READ TextDirection)
    Q_PROPERTY(QString Status READ Status)
    Q_PROPERTY(QStringList IconThemePath READ IconThemePath)

public:
    using QObject::QObject;
    uint Version() const { return 3; }
    QString TextDirection() const { return QStringLiteral("ltr"); }
    QString Status() const { return QStringLiteral("normal"); }
    QStringList IconThemePath() const { return {}; }

public slots:
    // Whatever item, depth or properties are asked for, the answer is the root with id 0 and no
    // children. Qt sends the return value first and then the reference parameter, so the reply is
    // the revision followed by the layout. The revision can stay 1 because the layout does not
    // change.
    uint GetLayout(int, int, const QStringList&, veltrac::TMenuLayout& layout) {
        layout = {0, {{QStringLiteral("children-display"), QStringLiteral("submenu")}}, {}};
        return 1;
    }
    veltrac::TMenuItemPropertiesList GetGroupProperties(const QList<int>&, const QStringList&) {
        return {};
    }
    // An empty string stands in the variant because an invalid QVariant cannot be sent over the
    // bus.
    QDBusVariant GetProperty(int, const QString&) { return QDBusVariant(QVariant(QString())); }
    void Event(int, const QString&, const QDBusVariant&, uint) {}
    QList<int> EventGroup(const veltrac::TMenuEvents&) { return {}; }
    bool AboutToShow(int) { return false; }
    // The reply has two lists, the return value and then idErrors; both are empty.
    QList<int> AboutToShowGroup(const QList<int>&, QList<int>& idErrors) {
        idErrors = {};
        return {};
    }

signals:
    void ItemsPropertiesUpdated(const veltrac::TMenuItemPropertiesList& updated,
                                const QList<int>& removed);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);
};

// The icon as an object on the bus. Only Activate, the host's left press, does something.
// There is no menu: an empty one stands in the Menu property, which some hosts require before
// they show an item at all. Its messages are handled here rather than by Qt's export, so that
// the program sees who reads the properties: the read of a host is what says it shows the
// icon.
class TStatusNotifierItem final : public QDBusVirtualObject {
    Q_OBJECT
    Q_PROPERTY(QString Category READ Category)
    Q_PROPERTY(QString Id READ Id)
    Q_PROPERTY(QString Title READ Title)
    Q_PROPERTY(QString Status READ Status)
    Q_PROPERTY(int WindowId READ WindowId)
    Q_PROPERTY(QString IconName READ IconName)
    Q_PROPERTY(veltrac::TIconPixmaps IconPixmap READ IconPixmap)
    Q_PROPERTY(bool ItemIsMenu READ ItemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ Menu)
    Q_PROPERTY(veltrac::TItemToolTip ToolTip READ ToolTip)

public:
    // The pictures are rendered once here, so a property read later costs no drawing and gives the
    // same bytes.
    TStatusNotifierItem(const QIcon& icon, const QString& tooltip, QObject* parent)
        : QDBusVirtualObject(parent), pixmaps_(PixmapsOf(icon)), tooltip_(tooltip) {}

    QString Category() const { return QStringLiteral("ApplicationStatus"); }
    QString Id() const { return QGuiApplication::applicationName(); }
    QString Title() const { return QGuiApplication::applicationDisplayName(); }
    QString Status() const { return QStringLiteral("Active"); }
    int WindowId() const { return 0; }
    // No name: the hosts draw the pictures, the same in every icon theme.
    QString IconName() const { return {}; }
    TIconPixmaps IconPixmap() const { return pixmaps_; }
    bool ItemIsMenu() const { return false; }
    QDBusObjectPath Menu() const { return QDBusObjectPath(kMenuPath); }
    // The tooltip's text goes into the title field; the icon name, the pictures and the longer
    // text stay empty.
    TItemToolTip ToolTip() const { return {{}, {}, tooltip_, {}}; }

    // The token of the press that comes next, once.
    QString TakeToken() { return std::exchange(token_, QString()); }

    // The description is made from the same properties and the same method table that
    // handleMessage answers from, so an entry added to either shows up in both. Starting at
    // propertyOffset leaves out QObject's own objectName.
    QString introspect(const QString&) const override {
        QString xml = QStringLiteral("<interface name=\"%1\">\n").arg(kItemInterface);
        const QMetaObject* meta = metaObject();
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            // The signatures of the program's own types are known only once Watch has registered
            // them with Qt D-Bus.
            xml += QStringLiteral("  <property name=\"%1\" type=\"%2\" access=\"read\"/>\n")
                       .arg(QLatin1String(property.name()),
                            QLatin1String(QDBusMetaType::typeToSignature(property.metaType())));
        }
        for (const TItemMethod& method : kItemMethods) {
            xml += QStringLiteral("  <method name=\"%1\">\n").arg(QLatin1String(method.name));
            // One letter is one argument: "ii" gives two integers. This holds while the table has
            // single-letter types; a type such as "as" would be split into two arguments.
            for (const char* type = method.signature; *type != 0; ++type) {
                xml += QStringLiteral("    <arg type=\"%1\" direction=\"in\"/>\n")
                           .arg(QLatin1Char(*type));
            }
            xml += QStringLiteral("  </method>\n");
        }
        return xml + QStringLiteral("</interface>\n");
    }

    // Returning true means that the message has been answered here; false leaves it to Qt.
    // Questions about properties go to PropertiesAnswer, and the item's methods are looked up in
    // kItemMethods. D-Bus lets a call leave out its interface, so an empty one is taken as the
    // item's.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.type() != QDBusMessage::MethodCallMessage) {
            return false;
        }
        const QString interface = message.interface();
        if (interface == kPropertiesInterface) {
            connection.send(PropertiesAnswer(message));
            return true;
        }
        if (!interface.isEmpty() && interface != kItemInterface) {
            return false;  // Introspectable and Peer: Qt answers them
        }
        // The signature must match as well as the name, so Call can rely on the number and types
        // of the arguments. Activate sent with one string gets the UnknownMethod error below.
        for (const TItemMethod& method : kItemMethods) {
            if (message.member() == QLatin1String(method.name) &&
                message.signature() == QLatin1String(method.signature)) {
                Call(message.member(), message.arguments());
                connection.send(message.createReply());
                return true;
            }
        }
        connection.send(message.createErrorReply(QDBusError::UnknownMethod,
                                                 QStringLiteral("No method %1(%2) on the icon")
                                                     .arg(message.member(), message.signature())));
        return true;
    }

signals:
    void Activated();
    // A connection (its unique name) read the icon's properties.
    void Read(const QString& reader);

private:
    struct TItemMethod {
        const char* name;
        const char* signature;
    };
    static constexpr TItemMethod kItemMethods[] = {{"Activate", "ii"},
                                                   {"SecondaryActivate", "ii"},
                                                   {"ContextMenu", "ii"},
                                                   {"Scroll", "is"},
                                                   {"ProvideXdgActivationToken", "s"}};

    // SecondaryActivate, ContextMenu and Scroll do nothing here, but being in the table they get
    // an empty reply rather than an error. The position that comes with Activate is not used.
    void Call(const QString& method, const QVariantList& arguments) {
        if (method == QLatin1String("Activate")) {
            emit Activated();
        } else if (method == QLatin1String("ProvideXdgActivationToken")) {
            // Plasma's host sends the compositor's activation token for the press it is about
            // to report: with it the window may come to the front with the keyboard.
            token_ = arguments.value(0).toString();
        }
    }

    // Answers Get and GetAll from the Qt properties and turns down Set. The error answers leave
    // before Read is emitted, so a failed question does not count as a host having read the icon.
    QDBusMessage PropertiesAnswer(const QDBusMessage& message) {
        const QVariantList arguments = message.arguments();
        const QString member = message.member();
        // An empty interface name is accepted as the item's own.
        const bool ours = arguments.value(0).toString().isEmpty() ||
                          arguments.value(0).toString() == kItemInterface;
        if (member == QLatin1String("Set") && message.signature() == QLatin1String("ssv")) {
            return message.createErrorReply(QDBusError::PropertyReadOnly,
                                            QStringLiteral("The icon's properties are read-only"));
        }
        const bool getAll =
            member == QLatin1String("GetAll") && message.signature() == QLatin1String("s");
        const bool get =
            member == QLatin1String("Get") && message.signature() == QLatin1String("ss");
        if (!getAll && !get) {
            return message.createErrorReply(
                QDBusError::UnknownMethod,
                QStringLiteral("No method %1(%2)").arg(member, message.signature()));
        }
        if (!ours) {
            return message.createErrorReply(
                QDBusError::UnknownInterface,
                QStringLiteral("No interface %1 on the icon").arg(arguments.value(0).toString()));
        }
        const QMetaObject* meta = metaObject();
        QVariantMap values;
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (getAll || arguments.value(1).toString() == QLatin1String(property.name())) {
                values.insert(QLatin1String(property.name()), property.read(this));
            }
        }
        // Only Get can end up here, when no property has the name asked for; GetAll has collected
        // the whole set.
        if (get && values.isEmpty()) {
            return message.createErrorReply(
                QDBusError::UnknownProperty,
                QStringLiteral("No property %1 on the icon").arg(arguments.value(1).toString()));
        }
        // For an incoming call, service() is the caller's unique bus name, such as ":1.23".
        // ItemRead compares it with the owners of the hosts' names, which are unique names too.
        emit Read(message.service());
        if (getAll) {
            return message.createReply(QVariant::fromValue(values));
        }
        // For Get the map holds exactly the one property that matched. Its value goes out wrapped
        // in a variant, whereas GetAll sends the map itself.
        return message.createReply(QVariant::fromValue(QDBusVariant(values.first())));
    }

    const TIconPixmaps pixmaps_;
    const QString tooltip_;
    QString token_;
};

TStatusNotifierPath::TStatusNotifierPath(QObject* parent) : ITrayPath(parent) {}

// Qt keeps a named connection open until it is disconnected by name, so it is closed here, before
// the QObject base deletes the item and the menu exported on it.
TStatusNotifierPath::~TStatusNotifierPath() {
    CloseConnection();
}

// Works once: a second call finds watcher_ set and returns. Without a bus nothing is set up, and a
// later call may try again.
void TStatusNotifierPath::Watch() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (watcher_ != nullptr || !bus.isConnected()) {
        return;  // without a session bus, no host of this kind ever comes
    }
    // The types must be registered before a message carries them. The signature of a list is built
    // from that of its element, so both are registered.
    qDBusRegisterMetaType<TIconPixmap>();
    qDBusRegisterMetaType<TIconPixmaps>();
    qDBusRegisterMetaType<TItemToolTip>();
    qDBusRegisterMetaType<TMenuLayout>();
    qDBusRegisterMetaType<TMenuItemProperties>();
    qDBusRegisterMetaType<TMenuItemPropertiesList>();
    qDBusRegisterMetaType<TMenuEvent>();
    qDBusRegisterMetaType<TMenuEvents>();
    watcher_ = new QDBusServiceWatcher(kWatcherService, bus,
                                       QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &TStatusNotifierPath::WatcherOwnerChanged);
    // These connections take slots by their text, so a renamed slot or a changed parameter shows
    // up only at run time, as a signal that no longer arrives.
    for (const char* hosts : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
        bus.connect(kWatcherService, kWatcherPath, kWatcherInterface, QLatin1String(hosts), this,
                    SLOT(HostsChanged()));
    }
    bus.connect(kWatcherService, kWatcherPath, kWatcherInterface,
                QStringLiteral("StatusNotifierItemRegistered"), this,
                SLOT(ItemRegistered(QString)));
    bus.connect(kWatcherService, kWatcherPath, kWatcherInterface,
                QStringLiteral("StatusNotifierItemUnregistered"), this,
                SLOT(ItemUnregistered(QString)));
    // The hosts' own names say whether a panel is there, whatever its watcher says.
    bus.connect(kBusService, kBusPath, kBusService, QStringLiteral("NameOwnerChanged"), this,
                SLOT(NameOwnerChanged(QString, QString, QString)));
    // The list is read after subscribing to NameOwnerChanged: a host that comes in between is
    // still reported by the signal, and inserting it twice leaves one entry.
    if (QDBusConnectionInterface* daemon = bus.interface()) {
        for (const QString& name : daemon->registeredServiceNames().value()) {
            if (IsStatusNotifierHostName(name)) {
                const QString owner = daemon->serviceOwner(name).value();
                // A host may leave between the list and this question; it then has no owner and is
                // passed over.
                if (!owner.isEmpty()) {
                    hostOwners_.insert(name, owner);
                }
            }
        }
    }
    facts_.hostNames = static_cast<int>(hostOwners_.size());
    facts_.hostNamesSeen = !hostOwners_.isEmpty();
    // Waited for, so that the icon goes the right way from the start.
    AskHosts(true);
}

// Asks the watcher whether a host is registered. The number taken here outdates the questions
// still open, so a slow old answer cannot overwrite a newer one. Only the waiting form sets
// facts_.watcher and watcherOwner_; afterwards WatcherOwnerChanged keeps them.
void TStatusNotifierPath::AskHosts(bool wait) {
    const QDBusMessage get = WatcherProperty(QStringLiteral("IsStatusNotifierHostRegistered"));
    const std::uint64_t question = ++hostsQuestion_;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (wait) {
        const QDBusMessage reply = bus.call(get, QDBus::Block, kStartAnswerMs);
        // An error, be it no watcher or no answer within the limit, counts as no watcher.
        facts_.watcher = reply.type() == QDBusMessage::ReplyMessage;
        // The answer comes from the watcher's own connection.
        watcherOwner_ = facts_.watcher ? reply.service() : QString();
        TakeHostsAnswer(facts_.watcher &&
                        reply.arguments().value(0).value<QDBusVariant>().variant().toBool());
        return;
    }
    auto* call = new QDBusPendingCallWatcher(bus.asyncCall(get), this);
    connect(call, &QDBusPendingCallWatcher::finished, this,
            [this, question](QDBusPendingCallWatcher* answered) {
                answered->deleteLater();
                if (question != hostsQuestion_) {
                    return;  // the watcher changed meanwhile: a newer question is out
                }
                const QDBusPendingReply<QDBusVariant> reply = *answered;
                // An error counts as no host.
                TakeHostsAnswer(!reply.isError() && reply.value().variant().toBool());
            });
}

// Also brings the icon back after a panel restarts: showing_ is still true, WatcherOwnerChanged
// has cleared registered, and the new watcher's yes leads to Register on the connection already
// open. The test of registering_ keeps a second registration from going out while one awaits its
// reply.
void TStatusNotifierPath::TakeHostsAnswer(bool hosts) {
    facts_.hostRegistered = hosts;
    if (showing_ && HostPresent() && !facts_.registered && registering_ == 0) {
        Register();
    }
    // Also when the answer is the same: a refusal was forgotten since the question.
    emit Changed();
}

void TStatusNotifierPath::AskItems() {
    if (service_.isEmpty()) {
        return;  // no icon out: nothing to look for in the list
    }
    const std::uint64_t question = ++itemsQuestion_;
    auto* call = new QDBusPendingCallWatcher(
        QDBusConnection::sessionBus().asyncCall(
            WatcherProperty(QStringLiteral("RegisteredStatusNotifierItems"))),
        this);
    connect(call, &QDBusPendingCallWatcher::finished, this,
            [this, question](QDBusPendingCallWatcher* answered) {
                answered->deleteLater();
                if (question != itemsQuestion_) {
                    return;  // the icon or the watcher changed meanwhile
                }
                const QDBusPendingReply<QDBusVariant> reply = *answered;
                // A failed question is taken as an empty list. Just after a registration that
                // leaves the icon unlisted, until ItemRegistered reports it.
                TakeItemsAnswer(reply.isError() ? QStringList()
                                                : reply.value().variant().toStringList());
            });
}

void TStatusNotifierPath::TakeItemsAnswer(const QStringList& items) {
    SetListed(ListsItem(items, service_));
}

// Only the step from listed to not listed counts as a refusal. After a registration the first list
// may lack the icon: listed was false already, so refused stays false and a later ItemRegistered
// can still set it. Once the icon has been listed and then goes, HostPresent turns false.
void TStatusNotifierPath::SetListed(bool listed) {
    if (facts_.registered && facts_.listed && !listed) {
        // The host dropped the icon: it shows nothing, until the watcher or its hosts change.
        facts_.refused = true;
    }
    facts_.listed = listed;
    emit Changed();
}

void TStatusNotifierPath::WatcherOwnerChanged(const QString&, const QString&,
                                              const QString& newOwner) {
    // A new watcher knows nothing of the icon, and the old one's answers no longer count.
    ++hostsQuestion_;
    ++itemsQuestion_;
    // A registration still waiting was sent to the old watcher. The raised number makes its
    // handler return early, so registering_ has to be reset here, or no new registration would
    // start.
    ++registration_;
    registering_ = 0;
    facts_.watcher = !newOwner.isEmpty();
    watcherOwner_ = newOwner;
    facts_.hostRegistered = false;
    facts_.registered = false;
    facts_.listed = false;
    facts_.refused = false;
    // The hosts seen under the old watcher count for the new one only if they still own their
    // names.
    facts_.hostNamesSeen = !hostOwners_.isEmpty();
    // Runs after registered and listed are cleared; with them still set, losing the old watcher as
    // a reader would be taken for a refusal.
    UpdateRead();
    if (facts_.watcher) {
        AskHosts(false);
    }
    emit Changed();
}

void TStatusNotifierPath::NameOwnerChanged(const QString& name, const QString&,
                                           const QString& newOwner) {
    // The signal comes for any name on the bus. Those starting with a colon are the connections
    // themselves, and Changed follows only if the one that left had read the icon and its leaving
    // alters readByHost.
    if (name.startsWith(u':')) {
        // A connection left: what it read no longer counts.
        if (newOwner.isEmpty() && readers_.remove(name) && UpdateRead()) {
            emit Changed();
        }
        return;
    }
    if (!IsStatusNotifierHostName(name)) {
        return;
    }
    // hostNamesSeen stays true here. When the only host leaves, hostNames goes from 1 to 0 and the
    // host no longer counts as present, even if the watcher still reports one.
    if (newOwner.isEmpty()) {
        hostOwners_.remove(name);
    } else {
        hostOwners_.insert(name, newOwner);
        facts_.hostNamesSeen = true;
        // A new host may show what an earlier one dropped.
        facts_.refused = false;
    }
    HostNamesChanged();
}

// The reader is kept even if it owns no host name yet: should it take one later, HostNamesChanged
// counts the read then. Hosts read the icon often, and repeated reads emit nothing.
void TStatusNotifierPath::ItemRead(const QString& reader) {
    readers_.insert(reader);
    if (UpdateRead()) {
        emit Changed();
    }
}

// Works out readByHost anew from the readers, the watcher's owner and the owners of the host
// names, and tells whether it changed. It emits nothing itself; the callers do so once their other
// facts are in place. To end a registration on purpose, clear registered first, or the lost read
// is recorded as a refusal.
bool TStatusNotifierPath::UpdateRead() {
    bool read = false;
    for (const QString& reader : std::as_const(readers_)) {
        read = read || reader == watcherOwner_ ||
               std::find(hostOwners_.cbegin(), hostOwners_.cend(), reader) != hostOwners_.cend();
    }
    if (read == facts_.readByHost) {
        return false;
    }
    if (!read && facts_.registered && facts_.listed) {
        // The host that showed the icon went while its watcher still lists it: as dropped,
        // until the watcher or its hosts change.
        facts_.refused = true;
    }
    facts_.readByHost = read;
    return true;
}

void TStatusNotifierPath::HostNamesChanged() {
    // Comes before the test below because it may set refused, which HostPresent takes into
    // account.
    UpdateRead();
    facts_.hostNames = static_cast<int>(hostOwners_.size());
    if (showing_ && HostPresent() && !facts_.registered && registering_ == 0) {
        Register();
    }
    emit Changed();
}

// Serves both signals, a host coming and a host going. Neither is taken as the answer: another
// host may remain, so the watcher is asked again.
void TStatusNotifierPath::HostsChanged() {
    facts_.refused = false;
    AskHosts(false);
}

void TStatusNotifierPath::ItemRegistered(const QString& item) {
    // The signal names the item: no question needed, and none for other programs' icons.
    if (ListsItem({item}, service_)) {
        SetListed(true);
    }
}

void TStatusNotifierPath::ItemUnregistered(const QString& item) {
    if (ListsItem({item}, service_)) {
        SetListed(false);
    } else if (facts_.listed) {
        AskItems();  // a watcher may name items in a form of its own
    }
}

bool TStatusNotifierPath::HostPresent() const {
    return StatusNotifierHostThere(facts_);
}

// Without a host the call is not remembered: showing_ stays as it was, and the caller has to call
// again once HostPresent is true. With a host, the connection is opened on the first call and kept
// for later ones until Hide.
void TStatusNotifierPath::Show(const QIcon& icon, const QString& tooltip) {
    if (!HostPresent()) {
        return;
    }
    showing_ = true;
    if (connectionName_.isEmpty()) {
        // connectToBus hands back the existing connection when a name is in use, so each opening
        // takes a new number.
        static int connections = 0;
        const QString name = QStringLiteral("veltrac-status-notifier-%1").arg(++connections);
        QDBusConnection connection =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        // Set before the checks below, so that CloseConnection can find and close the connection
        // if an export fails.
        connectionName_ = name;
        if (item_ == nullptr) {
            item_ = new TStatusNotifierItem(icon, tooltip, this);
            // Queued: the host gets its answer at once, not when the window is up (the
            // start-up check may wait for the user).
            connect(item_, &TStatusNotifierItem::Activated, this, &ITrayPath::LeftButtonPressed,
                    Qt::QueuedConnection);
            connect(item_, &TStatusNotifierItem::Read, this, &TStatusNotifierPath::ItemRead);
        }
        if (menu_ == nullptr) {
            menu_ = new TEmptyMenu(this);
        }
        constexpr auto kExport =
            QDBusConnection::ExportAllProperties | QDBusConnection::ExportAllSlots;
        // Both objects must be in place before Register, as a host may read them as soon as the
        // watcher announces the icon. A failure is recorded as a refusal, which turns HostPresent
        // false.
        if (!connection.isConnected() || !connection.registerVirtualObject(kItemPath, item_) ||
            !connection.registerObject(kMenuPath, menu_,
                                       kExport | QDBusConnection::ExportAllSignals)) {
            CloseConnection();
            facts_.refused = true;
            emit Changed();
            return;
        }
        // From here on the lists and signals of the watcher are searched for this name; while it
        // is empty, AskItems asks nothing.
        service_ = connection.baseService();
    }
    if (!facts_.registered && registering_ == 0) {
        Register();
    }
}

// Announces the exported item to the watcher. The callers check that no registration is in place
// or under way. The reply sets registered or refused, and being held still takes the list and a
// host's read.
void TStatusNotifierPath::Register() {
    QDBusConnection connection(connectionName_);
    QDBusMessage call =
        WatcherCall(kWatcherInterface, QStringLiteral("RegisterStatusNotifierItem"));
    // The watcher finds the icon at the usual path of the connection's own name.
    call << connection.baseService();
    const std::uint64_t attempt = ++registration_;
    registering_ = attempt;
    // Only what the hosts read of this registration counts.
    readers_.clear();
    // registered is false at this point, so forgetting the earlier reads does not count as a
    // refusal.
    UpdateRead();
    auto* pending = new QDBusPendingCallWatcher(connection.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this, attempt](QDBusPendingCallWatcher* answered) {
                answered->deleteLater();
                if (attempt != registration_) {
                    return;  // the connection or the watcher changed meanwhile
                }
                registering_ = 0;
                // No retry follows by itself: refused has to be cleared first, by a new watcher or
                // a change among the hosts.
                if (answered->isError()) {
                    facts_.refused = true;
                    emit Changed();
                    return;
                }
                facts_.registered = true;
                // Held once the watcher lists it: some hosts look the icon over first.
                AskItems();
                emit Changed();
            });
}

// With showing_ false, a host that comes later no longer starts a registration.
void TStatusNotifierPath::Hide() {
    showing_ = false;
    CloseConnection();
}

// Returns the icon's facts to the unregistered state and closes its connection, if there is one.
// The raised counters make late replies drop out. refused is left alone, since closing says
// nothing about what the host will accept. The item and the menu are kept for the next Show.
void TStatusNotifierPath::CloseConnection() {
    ++registration_;
    ++itemsQuestion_;
    registering_ = 0;
    facts_.registered = false;
    facts_.listed = false;
    // registered was cleared above, so UpdateRead does not take the forgotten reads for a dropped
    // icon.
    readers_.clear();
    UpdateRead();
    service_.clear();
    if (connectionName_.isEmpty()) {
        return;
    }
    QDBusConnection(connectionName_).unregisterObject(kItemPath);
    QDBusConnection(connectionName_).unregisterObject(kMenuPath);
    // The protocol has no call to withdraw an item: the watcher notices that the connection's name
    // has left the bus and takes the icon off its list.
    QDBusConnection::disconnectFromBus(connectionName_);
    connectionName_.clear();
}

// Stays false between Show and the moment when the registration, the listing and a host's read
// have all come in.
bool TStatusNotifierPath::Shown() const {
    return showing_ && StatusNotifierHeld(facts_);
}

// Before the first Show there is no item and so no token. Taking the token clears it, so a second
// call for the same press gives an empty string.
QString TStatusNotifierPath::TakeActivationToken() {
    return item_ != nullptr ? item_->TakeToken() : QString();
}

}  // namespace veltrac

#include "StatusNotifierItem.moc"
