#include "StreamWatch.h"

namespace vortana::screens {

StreamWatch::StreamWatch(QObject *parent) : QObject(parent)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(kQuietMs);
    connect(&m_quiet, &QTimer::timeout, this, [this] { setStale(true); });
}

void StreamWatch::start()
{
    m_quiet.start();
}

void StreamWatch::stop()
{
    m_quiet.stop();
    setStale(false);
}

void StreamWatch::frameArrived()
{
    // Restarted per frame: at 45 frames a second this is a timer list update,
    // no system call.
    m_quiet.start();
    setStale(false);
}

void StreamWatch::setStale(bool stale)
{
    if (stale == m_stale)
        return;
    m_stale = stale;
    emit staleChanged(stale);
}

} // namespace vortana::screens
