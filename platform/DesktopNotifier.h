#pragma once

#include <QObject>
#include <QString>

namespace veltrac {

// A message in the desktop's notification popups, one at a time.
class IDesktopNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Shows title and body (plain text, lines separated by "\n"), replacing the previous
    // message of this program.
    virtual void Notify(const QString& title, const QString& body) = 0;
    // Takes the message back, if it is still shown.
    virtual void Withdraw() = 0;

signals:
    // The user clicked the message; the service's activation token for the window that
    // comes up in answer, empty when it gave none.
    void Clicked(const QString& activationToken);
};

// The freedesktop notification service on the session bus. Without one, nothing shows.
class TDbusNotifier final : public IDesktopNotifier {
    Q_OBJECT
public:
    explicit TDbusNotifier(const QString& iconName, QObject* parent = nullptr);
    void Notify(const QString& title, const QString& body) override;
    void Withdraw() override;

private slots:
    void ActivationToken(uint id, const QString& token);
    void ActionInvoked(uint id, const QString& action);
    void NotificationClosed(uint id, uint reason);

private:
    void Send(const QString& title, const QString& body, bool markup);
    void Listen();

    QString iconName_;
    uint id_ = 0;              // the message shown, 0 when none
    QString activationToken_;  // given for the message shown, ahead of its click
    bool listening_ = false;
};

}  // namespace veltrac
