/*
 * Routes SIGTERM, SIGHUP and SIGINT to the event loop. The static handler writes the signal number
 * as one byte into one end of a socket pair. A QSocketNotifier on the other end wakes the loop,
 * and readSignal reads the byte and emits terminationRequested.
 */
#include "app/TerminationWatcher.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPipe[2] = {-1, -1};
const int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
} // namespace

TerminationWatcher::TerminationWatcher(QObject* parent) : QObject(parent)
{
    // If the pair cannot be made, no handler is installed and no notifier exists, so the signals
    // keep their default action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    m_notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationWatcher::readSignal);
    struct sigaction action = {};
    action.sa_handler = &TerminationWatcher::handleSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals)
        sigaction(s, &action, nullptr);
}

TerminationWatcher::~TerminationWatcher()
{
    for (int s : kSignals)
        std::signal(s, SIG_DFL);
    if (signalPipe[0] >= 0) {
        ::close(signalPipe[0]);
        ::close(signalPipe[1]);
        signalPipe[0] = signalPipe[1] = -1;
    }
}

void TerminationWatcher::handleSignal(int signalNumber)
{
    // Only async-signal-safe work here: pass the number on to the event loop.
    const char number = char(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &number, 1);
}

void TerminationWatcher::readSignal()
{
    char number = 0;
    if (::read(signalPipe[1], &number, 1) == 1)
        emit terminationRequested(number);
}
