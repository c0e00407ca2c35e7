/*
 * Filters the application's events, counts bar gauge paints and groups them into frames by the
 * pause between them.
 */
#include "PaintReport.h"

#include "BarGauge.h"

#include <QEvent>

#include <cstdio>

namespace vortana::program {

PaintReport::PaintReport(QObject *parent) : QObject(parent)
{
    m_clock.start();
    startTimer(1000);
}

bool PaintReport::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && qobject_cast<ui::BarGauge *>(watched)) {
        const qint64 now = m_clock.elapsed();
        // The gap runs from the previous paint: paints at 100, 103 and 125 ms make two frames. The
        // zero test counts a first paint that comes within 8 ms.
        if (m_paints == 0 || now - m_lastPaintMs > kFrameGapMs)
            ++m_frames;
        ++m_paints;
        m_lastPaintMs = now;
    }
    // False lets the event go on to its widget.
    return false;
}

void PaintReport::timerEvent(QTimerEvent *)
{
    std::fprintf(stderr, "paint-report ms %lld gauge-paints %lld frames %lld\n",
                 static_cast<long long>(m_clock.elapsed()), m_paints, m_frames);
}

} // namespace vortana::program
