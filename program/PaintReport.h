#pragma once

#include <QElapsedTimer>
#include <QObject>

namespace vortana::program {

// Counts the paints of every bar gauge and the frames they show: a frame's
// gauges are painted within a few milliseconds of each other, and the line
// brings the next frame some 22 ms later. Prints the running totals to
// standard error once a second, for a benchmark watching from outside.
class PaintReport : public QObject
{
public:
    explicit PaintReport(QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *) override;

private:
    static constexpr qint64 kFrameGapMs = 8;
    QElapsedTimer m_clock;
    qint64 m_lastPaintMs = 0;
    long long m_paints = 0;
    long long m_frames = 0;
};

} // namespace vortana::program
