#pragma once

#include <QObject>
#include <QTimer>

namespace vortana::screens {

// Tells when a stream has gone quiet: stale once kQuietMs pass without a
// whole frame, fresh again with the next one. The gauges keep their last
// readings either way; this only lets the screen say they are old.
class StreamWatch : public QObject
{
    Q_OBJECT
public:
    static constexpr int kQuietMs = 1000;

    explicit StreamWatch(QObject *parent = nullptr);

    // Starts watching (the stream was requested); the first frame is awaited
    // as any later one.
    void start();
    // Stops watching: the stream was ended on purpose, nothing is marked.
    void stop();
    void frameArrived();

    bool stale() const { return m_stale; }

signals:
    void staleChanged(bool stale);

private:
    void setStale(bool stale);

    QTimer m_quiet;
    bool m_stale = false;
};

} // namespace vortana::screens
