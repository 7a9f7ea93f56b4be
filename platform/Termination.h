#pragma once

#include <QObject>

class QSocketNotifier;

namespace veltrac {

// Turns a request to stop the process (SIGTERM, SIGINT, SIGHUP: a logout, a shutdown, a
// kill) into a signal on the event loop, so that the program can save before it ends
// instead of losing what was typed since the last save.
class TTerminationWatcher : public QObject {
    Q_OBJECT
public:
    explicit TTerminationWatcher(QObject* parent = nullptr);
    ~TTerminationWatcher() override;

    // A stop request from any thread, delivered on the event loop as a signal's is.
    static void RequestStop();

signals:
    void StopRequested();

private:
    void Deliver();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace veltrac
