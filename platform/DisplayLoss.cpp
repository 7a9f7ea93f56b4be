/*
 * Catches Qt's report of a broken display connection and runs a callback before Qt goes on to end
 * the process. The guard puts Handle in front of the handler already there and shares with it the
 * globals below, which hold one callback at a time. On the event loop's thread Handle runs the
 * callback itself; on another thread it asks for a stop and does not return.
 */
#include "platform/DisplayLoss.h"

#include "platform/Termination.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QThread>
#include <atomic>

namespace veltrac {

namespace {

QtMessageHandler g_previous = nullptr;
std::function<void()>* g_onLoss = nullptr;
// Set while the event loop's thread runs onLoss: a message logged meanwhile is only passed on.
std::atomic<bool> g_ending{false};

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Passed on first, so that the message is logged even if onLoss ends the process.
    if (g_previous != nullptr) {
        g_previous(type, context, message);
    }
    if (g_onLoss == nullptr || !IsDisplayLostMessage(type, message)) {
        return;
    }
    const QCoreApplication* app = QCoreApplication::instance();
    if (app != nullptr && QThread::currentThread() == app->thread()) {
        // The flag stays set after onLoss returns, until the guard is destroyed: one guard runs it
        // once at most.
        if (!g_ending.exchange(true)) {
            (*g_onLoss)();
        }
        return;
    }
    // Qt ends the process as soon as this returns: the event loop saves, then ends it.
    TTerminationWatcher::RequestStop();
    // pause() returns after a handled signal, hence the loop.
    while (true) {
        ::pause();
    }
}

}  // namespace

bool IsDisplayLostMessage(QtMsgType type, const QString& message) {
    if (type != QtWarningMsg && type != QtCriticalMsg && type != QtFatalMsg) {
        return false;
    }
    static const QLatin1String kReports[] = {
        QLatin1String("The X11 connection broke"),
        QLatin1String("The Wayland connection broke"),
        QLatin1String("The Wayland connection experienced a fatal error"),
    };
    for (const QLatin1String& report : kReports) {
        if (message.startsWith(report)) {
            return true;
        }
    }
    return false;
}

TDisplayLossGuard::TDisplayLossGuard(std::function<void()> onLoss) {
    g_onLoss = new std::function<void()>(std::move(onLoss));
    g_previous = qInstallMessageHandler(Handle);
}

TDisplayLossGuard::~TDisplayLossGuard() {
    // Taken out before the callback is deleted, since Handle reads it.
    qInstallMessageHandler(g_previous);
    delete g_onLoss;
    g_onLoss = nullptr;
    g_previous = nullptr;
    g_ending = false;
}

}  // namespace veltrac
