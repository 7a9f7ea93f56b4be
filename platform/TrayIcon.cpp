#include "platform/TrayIcon.h"

#include <QSystemTrayIcon>

namespace veltrac::platform {

TQtTrayIcon::TQtTrayIcon(QObject* parent) : ITrayIcon(parent) {}

TQtTrayIcon::~TQtTrayIcon() {
    Remove();
}

bool TQtTrayIcon::IsAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TQtTrayIcon::Install(const QIcon& icon, const QString& tooltip) {
    if (icon_) {
        return;
    }
    icon_ = new QSystemTrayIcon(icon, this);
    icon_->setObjectName(QStringLiteral("TrayIcon"));
    icon_->setToolTip(tooltip);
    // A left press arrives as Trigger; a double click as Trigger then DoubleClick, so the
    // second part adds nothing. Right and middle buttons do nothing.
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) {
                    emit LeftButtonPressed();
                }
            });
    icon_->show();
}

void TQtTrayIcon::Remove() {
    if (icon_) {
        icon_->hide();
        delete icon_;
        icon_ = nullptr;
    }
}

bool TQtTrayIcon::IsInstalled() const {
    return icon_ != nullptr;
}

}  // namespace veltrac::platform
