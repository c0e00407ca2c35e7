#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>

class QTcpSocket;

namespace vortana::web {

// The listening socket of the page, with the limits the HTTP server itself does
// not keep: at most maxClients connections at once (the rest are answered 503 and
// closed at once), at most kMaxRequestBytes received between two answers (413,
// closed), a connection that sends nothing for kIdleMs while no answer is on its
// way closed, and one whose answer has not moved for kStallMs dropped. A dropped
// client costs nothing more: nothing waits for it.
class ConnectionGuard : public QTcpServer
{
    Q_OBJECT
public:
    static constexpr qint64 kMaxRequestBytes = 8 * 1024;
    static constexpr qint64 kIdleMs = 10'000;
    static constexpr qint64 kStallMs = 5'000;
    static constexpr int kSweepMs = 250;

    ConnectionGuard(int maxClients, QObject *parent = nullptr);

    // A request of the connection was answered: its budget starts again.
    void answered(QTcpSocket *socket);
    // The connection from this peer is now a WebSocket: it may stay quiet, and the
    // socket's own limits bound what it receives.
    void upgraded(const QHostAddress &peer, quint16 port);
    int connections() const;

protected:
    void incomingConnection(qintptr handle) override;

private:
    struct Watch
    {
        QPointer<QTcpSocket> socket;
        qint64 received = 0; // since the last answer
        qint64 lastInputMs = 0;
        qint64 waiting = 0; // bytes to write at the last sweep
        qint64 movedMs = 0; // when they last went down (or were none)
        bool webSocket = false;
    };

    void refuse(QTcpSocket *socket, const QByteArray &response);
    void received(QTcpSocket *socket);
    void sweep();

    const int m_maxClients;
    QHash<QTcpSocket *, Watch> m_watches;
    QElapsedTimer m_clock;
    QTimer m_sweep;
};

} // namespace vortana::web
