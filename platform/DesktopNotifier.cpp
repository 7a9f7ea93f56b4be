/*
 * Shows one desktop message at a time over the session bus and reports a click on it. Notify asks
 * for the service's capabilities, and the reply leads to Send, which subscribes to the signals and
 * posts the message. The id from the second reply ties replacement, withdrawal and incoming
 * signals to that message. Both replies arrive through the event loop, so nothing has been posted
 * yet when Notify returns.
 */
#include "platform/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>
#include <utility>

namespace veltrac {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The action a click on the message body invokes.
const QString kDefaultAction = QStringLiteral("default");

// The body markup of the notification service knows these entities only.
QString EscapeMarkup(QString text) {
    // The ampersand goes first: "<" becomes "&lt;", and a later pass over "&" would turn that into
    // "&amp;lt;".
    return text.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
        .replace(QLatin1Char('>'), QStringLiteral("&gt;"));
}

QDBusMessage Call(const QString& method) {
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

}  // namespace

TDbusNotifier::TDbusNotifier(const QString& iconName, QObject* parent)
    : IDesktopNotifier(parent), iconName_(iconName) {}

void TDbusNotifier::Notify(const QString& title, const QString& body) {
    // A server that reads markup in the body would take a "<" or "&" of a note's title for
    // markup: ask first. Asynchronous both, so that a slow server never holds the window.
    const QDBusPendingCall pending =
        QDBusConnection::sessionBus().asyncCall(Call(QStringLiteral("GetCapabilities")));
    auto* watcher = new QDBusPendingCallWatcher(pending, this);
    // Title and body are captured by value, as the caller's strings may be gone when the reply
    // comes. With this object as context, the lambda no longer runs once the notifier is
    // destroyed.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, title, body](QDBusPendingCallWatcher* call) {
                const QDBusPendingReply<QStringList> reply = *call;
                call->deleteLater();
                if (reply.isError()) {
                    return;  // no notification service
                }
                Send(title, body, reply.value().contains(QStringLiteral("body-markup")));
            });
}

void TDbusNotifier::Send(const QString& title, const QString& body, bool markup) {
    // Subscribed before the message is posted, so that an early click is not missed.
    Listen();
    // A token left from the previous message must not go out with a click on this one.
    activationToken_.clear();
    QDBusMessage notify = Call(QStringLiteral("Notify"));
    // The urgency is a uchar so that it travels as a D-Bus byte; a plain 1 would go as a 32-bit
    // integer.
    const QVariantMap hints{{QStringLiteral("desktop-entry"), iconName_},
                            {QStringLiteral("urgency"), QVariant::fromValue(uchar{1})}};
    // A nonzero id_ makes the service replace that message, while 0 asks for a new one. The -1
    // leaves the display time to the service.
    notify << QStringLiteral("Veltrac") << id_ << iconName_ << title
           << (markup ? EscapeMarkup(body) : body)
           << QStringList{kDefaultAction, QStringLiteral("Montrer Veltrac")} << hints << qint32{-1};
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(notify), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                const QDBusPendingReply<uint> reply = *call;
                call->deleteLater();
                if (!reply.isError()) {
                    id_ = reply.value();
                }
            });
}

void TDbusNotifier::Withdraw() {
    if (id_ == 0) {
        return;
    }
    QDBusMessage close = Call(QStringLiteral("CloseNotification"));
    close << id_;
    // Cleared without waiting for an answer: a second Withdraw does nothing, and the closing
    // signal for the old id no longer matches.
    id_ = 0;
    QDBusConnection::sessionBus().asyncCall(close);
}

void TDbusNotifier::Listen() {
    if (listening_) {
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Only a successful subscription is remembered, so after a failure the next Send tries again.
    listening_ = bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                             SLOT(ActionInvoked(uint, QString)));
    // Services of the notification protocol 1.2 and later send it before the click's action.
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActivationToken"), this,
                SLOT(ActivationToken(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                SLOT(NotificationClosed(uint, uint)));
}

void TDbusNotifier::ActivationToken(uint id, const QString& token) {
    // The service's signals may concern other programs' messages, hence the comparison with id_.
    if (id != 0 && id == id_) {
        activationToken_ = token;
    }
}

void TDbusNotifier::ActionInvoked(uint id, const QString& action) {
    if (id != 0 && id == id_ && action == kDefaultAction) {
        // The exchange empties the stored token, so each one is handed out with one click at most.
        emit Clicked(std::exchange(activationToken_, QString()));
    }
}

void TDbusNotifier::NotificationClosed(uint id, uint) {
    if (id != 0 && id == id_) {
        id_ = 0;
        activationToken_.clear();
    }
}

}  // namespace veltrac
