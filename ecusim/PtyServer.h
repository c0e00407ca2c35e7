#pragma once

#include "EcuModel.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QSocketNotifier;
class QTimer;

namespace vortana::ecusim {

// Serves an EcuModel on a pseudo-terminal. A client opens slavePath() like a serial
// port; the line settings it asks for do not matter, the unit paces itself at
// 9600 baud. The server keeps a slave descriptor of its own so that a client may
// close and reopen the port as often as it likes.
//
// Lives on one thread: open() may be called anywhere, serve() and everything after it
// on the thread the object belongs to. received() and hasHungUp() may be called from
// any thread.
class PtyServer : public QObject
{
    Q_OBJECT

public:
    explicit PtyServer(const EcuOptions &options = {}, QObject *parent = nullptr);
    // Serves a model made elsewhere, a replayed capture for instance, pacing
    // its writes by the model's options.
    explicit PtyServer(EcuModel model, QObject *parent = nullptr);
    ~PtyServer() override;

    // Creates the pseudo-terminal, raw mode, no echo.
    bool open(QString *error = nullptr);
    // Starts answering; needs a running event loop on the object's thread.
    void serve();
    // open() then serve().
    bool start(QString *error = nullptr);
    // Closes both ends; a client still holding the slave sees the line hang up.
    void close();

    bool isOpen() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }

    // Every byte the unit has heard since the server started.
    QByteArray received() const;
    bool hasHungUp() const { return m_hungUp.load(); }
    // How many writes to the terminal carried how many bytes, since the server started:
    // the unit's own pacing, whatever a reader at the other end happens to gather.
    struct Writes
    {
        qint64 writes = 0;
        qint64 bytes = 0;
    };
    Writes writes() const { return {m_writes.load(), m_writtenBytes.load()}; }

signals:
    // Emitted on the server's thread.
    void bytesReceived(const QByteArray &bytes);
    void bytesSent(const QByteArray &bytes);
    void hungUp();

private:
    void readMaster();
    void pump();
    void hangUpWhenDrained();
    qint64 nowMs() const { return m_clock.elapsed(); }

    EcuModel m_model;
    int m_writeBatchMs;
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_timer = nullptr;
    QElapsedTimer m_clock;
    QElapsedTimer m_drainClock;
    mutable QMutex m_logMutex;
    QByteArray m_received;
    std::atomic<bool> m_hungUp{false};
    std::atomic<qint64> m_writes{0};
    std::atomic<qint64> m_writtenBytes{0};
};

} // namespace vortana::ecusim
