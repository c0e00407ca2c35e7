/*
 * Carries SIGTERM, SIGINT and SIGHUP from the handler into the event loop over a socket pair. The
 * handler writes a byte to end 0, the notifier watching end 1 wakes, and take() reads the byte and
 * emits ending().
 */
#include "EndSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace vortana::program {

namespace {

// One pair for the process: a handler has nowhere else to write to.
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // write() is async-signal-safe; Qt calls and allocation are not, and the signal may interrupt
    // either.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[0], &byte, 1);
}

bool catchEndSignals()
{
    // Runs before the handlers are installed, so on failure the signals keep their earlier action.
    if (g_signalPipe[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    return true;
}

} // namespace

EndSignals::EndSignals(QObject *parent) : QObject(parent)
{
    if (!catchEndSignals())
        return;
    m_notifier = std::make_unique<QSocketNotifier>(g_signalPipe[1], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &EndSignals::take);
}

EndSignals::~EndSignals() = default;

void EndSignals::take()
{
    char byte;
    [[maybe_unused]] const ssize_t got = ::read(g_signalPipe[1], &byte, 1);
    // Set before the emit, so a slot asking arrived() already gets true.
    m_arrived = true;
    emit ending();
}

} // namespace vortana::program
