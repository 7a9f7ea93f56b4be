#include "platform/TrayIcon.h"

#include "platform/StatusNotifierItem.h"
#include "platform/XEmbedTray.h"

namespace veltrac {

TTrayIcon::TTrayIcon(std::vector<ITrayPath*> paths, QObject* parent)
    : ITrayIcon(parent), paths_(std::move(paths)) {
    for (ITrayPath* path : paths_) {
        path->setParent(this);
        // Queued: a path may change while the icon is being moved, and a host that goes
        // away must not bring the window up in the middle of another handler.
        connect(path, &ITrayPath::Changed, this, &TTrayIcon::Follow, Qt::QueuedConnection);
        connect(path, &ITrayPath::LeftButtonPressed, this, &ITrayIcon::LeftButtonPressed);
    }
}

TTrayIcon::~TTrayIcon() {
    Remove();
}

bool TTrayIcon::IsAvailable() const {
    return installed_ && chosen_ != nullptr && chosen_->Shown();
}

void TTrayIcon::Install(const QIcon& icon, const QString& tooltip) {
    if (installed_) {
        return;
    }
    icon_ = icon;
    tooltip_ = tooltip;
    installed_ = true;
    if (!watching_) {
        watching_ = true;
        for (ITrayPath* path : paths_) {
            path->Watch();
        }
    }
    Follow();
}

void TTrayIcon::Remove() {
    if (!installed_) {
        return;
    }
    installed_ = false;
    held_ = false;
    Follow();
}

bool TTrayIcon::IsInstalled() const {
    return installed_;
}

QString TTrayIcon::TakeActivationToken() {
    QString token;
    for (ITrayPath* path : paths_) {
        const QString taken = path->TakeActivationToken();
        if (token.isEmpty()) {
            token = taken;
        }
    }
    return token;
}

void TTrayIcon::Follow() {
    ITrayPath* chosen = nullptr;
    for (ITrayPath* path : paths_) {
        if (installed_ && chosen == nullptr && path->HostPresent()) {
            chosen = path;
        }
    }
    // Off the others first, so that the icon is never in two areas at once.
    for (ITrayPath* path : paths_) {
        if (path != chosen) {
            path->Hide();
        }
    }
    if (chosen != nullptr) {
        chosen->Show(icon_, tooltip_);
    }
    chosen_ = chosen;

    if (IsAvailable()) {
        held_ = true;
    } else if (installed_ && chosen_ == nullptr && held_) {
        held_ = false;
        emit HostGone();
    }
}

TQtTrayIcon::TQtTrayIcon(QObject* parent)
    : TTrayIcon({new TStatusNotifierPath, new TXEmbedPath}, parent) {}

}  // namespace veltrac
