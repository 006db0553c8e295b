/*
 * Turns termination signals into a Qt signal by way of a socket pair: the handler writes a byte to
 * one end, and a notifier on the other wakes the event loop, which emits received(). The
 * descriptors are global because a signal handler gets no object pointer.
 */
#include "Linux/QuitSignals.h"

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace tolvan {

namespace {

// A signal handler may only write to a descriptor; the event loop reads the other end.
int signalSocket[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalSocket[0], &byte, 1);
}

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

QuitSignals::QuitSignals(QObject* parent)
    : QObject(parent) {
    // On failure no handler is installed, so the signals keep their previous effect.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSocket) != 0) {
        return;
    }
    notifier_ = new QSocketNotifier(signalSocket[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::readSignal);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kQuitSignals) {
        sigaction(signal, &action, nullptr);
    }
}

QuitSignals::~QuitSignals() {
    // Handlers go before the sockets close, so that none writes to a closed or reused descriptor.
    for (const int signal : kQuitSignals) {
        std::signal(signal, SIG_DFL);
    }
    if (notifier_ != nullptr) {
        ::close(signalSocket[0]);
        ::close(signalSocket[1]);
        signalSocket[0] = signalSocket[1] = -1;
    }
}

void QuitSignals::readSignal() {
    char byte = 0;
    [[maybe_unused]] const ssize_t read = ::read(signalSocket[1], &byte, 1);
    emit received();
}

} // namespace tolvan
