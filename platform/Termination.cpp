#include "platform/Termination.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace veltrac {

namespace {

int g_fds[2] = {-1, -1};

void Notify() {
    const char byte = 1;
    // Never blocks: when the pipe is full a request is already waiting to be read.
    [[maybe_unused]] const ssize_t n = ::write(g_fds[0], &byte, 1);
}

void OnSignal(int) {
    // Only async-signal-safe work here; the event loop does the rest. The interrupted code
    // may be about to read errno.
    const int saved = errno;
    Notify();
    errno = saved;
}

}  // namespace

TTerminationWatcher::TTerminationWatcher(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_fds) != 0) {
        return;
    }
    notifier_ = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TTerminationWatcher::Deliver);
    // The handlers go in last, once there is a socket to write to and a notifier to read it.
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(sig, &action, nullptr);
    }
}

void TTerminationWatcher::Deliver() {
    // Every request waiting counts as one: the program stops once.
    char bytes[64];
    // The socket does not block, so the read fails once it is empty and ends the loop.
    while (::read(g_fds[1], bytes, sizeof bytes) > 0) {
    }
    emit StopRequested();
}

void TTerminationWatcher::RequestStop() {
    if (g_fds[0] >= 0) {
        Notify();
    }
}

TTerminationWatcher::~TTerminationWatcher() {
    // Default actions return before the descriptors close, so that no handler writes to a closed
    // one.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(sig, &action, nullptr);
    }
    delete notifier_;
    for (int& fd : g_fds) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}

}  // namespace veltrac
