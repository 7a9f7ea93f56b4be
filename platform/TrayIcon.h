#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QSystemTrayIcon;

namespace veltrac::platform {

// The notification-area icon: one for the whole run, no menu. Only a press of the left
// button is reported.
class ITrayIcon : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool IsAvailable() const = 0;  // the desktop has a notification area
    virtual void Install(const QIcon& icon, const QString& tooltip) = 0;
    virtual void Remove() = 0;
    virtual bool IsInstalled() const = 0;

signals:
    void LeftButtonPressed();
};

class TQtTrayIcon final : public ITrayIcon {
    Q_OBJECT
public:
    explicit TQtTrayIcon(QObject* parent = nullptr);
    ~TQtTrayIcon() override;
    bool IsAvailable() const override;
    void Install(const QIcon& icon, const QString& tooltip) override;
    void Remove() override;
    bool IsInstalled() const override;

private:
    QSystemTrayIcon* icon_ = nullptr;
};

}  // namespace veltrac::platform
