#include "ConnectionGuard.h"

#include <QTcpSocket>

namespace vortana::web {

namespace {

// Written before the HTTP server has seen the connection, or instead of letting it
// read any further: the one fixed answer each of these cases needs.
const QByteArray kBusy = QByteArrayLiteral(
    "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n"
    "Retry-After: 5\r\nConnection: close\r\n\r\nBUSY\n");
const QByteArray kTooLarge = QByteArrayLiteral(
    "HTTP/1.1 413 Payload Too Large\r\nContent-Type: text/plain\r\nContent-Length: 18\r\n"
    "Connection: close\r\n\r\nREQUEST TOO LARGE\n");

} // namespace

ConnectionGuard::ConnectionGuard(int maxClients, QObject *parent)
    : QTcpServer(parent), m_maxClients(maxClients)
{
    m_clock.start();
    m_sweep.setInterval(kSweepMs);
    connect(&m_sweep, &QTimer::timeout, this, &ConnectionGuard::sweep);
    m_sweep.start();
}

int ConnectionGuard::connections() const
{
    int count = 0;
    for (const Watch &watch : m_watches)
        count += watch.socket && watch.socket->state() != QAbstractSocket::UnconnectedState;
    return count;
}

void ConnectionGuard::incomingConnection(qintptr handle)
{
    auto *socket = new QTcpSocket;
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    if (connections() >= m_maxClients) {
        refuse(socket, kBusy);
        return;
    }
    const qint64 now = m_clock.elapsed();
    m_watches.insert(socket, Watch{socket, 0, now, 0, now, false});
    // Connected before the HTTP server's own reader, so a request over budget is
    // taken away before it reads it.
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { received(socket); });
    // A file answer goes out in pieces, each written as the last one left: its
    // progress is the bytes written, not fewer bytes waiting.
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
        if (const auto it = m_watches.find(socket); it != m_watches.end())
            it->movedMs = m_clock.elapsed();
    });
    addPendingConnection(socket);
}

void ConnectionGuard::refuse(QTcpSocket *socket, const QByteArray &response)
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->write(response);
    socket->disconnectFromHost();
}

void ConnectionGuard::received(QTcpSocket *socket)
{
    const auto it = m_watches.find(socket);
    if (it == m_watches.end() || !it->socket)
        return;
    it->lastInputMs = m_clock.elapsed();
    it->received += socket->bytesAvailable();
    if (it->received <= kMaxRequestBytes || it->webSocket)
        return;
    socket->readAll();
    socket->write(kTooLarge);
    socket->disconnectFromHost();
}

void ConnectionGuard::answered(QTcpSocket *socket)
{
    if (const auto it = m_watches.find(socket); it != m_watches.end())
        it->received = 0;
}

void ConnectionGuard::upgraded(const QHostAddress &peer, quint16 port)
{
    for (Watch &watch : m_watches) {
        if (watch.socket && watch.socket->peerPort() == port && watch.socket->peerAddress() == peer)
            watch.webSocket = true;
    }
}

void ConnectionGuard::sweep()
{
    const qint64 now = m_clock.elapsed();
    for (auto it = m_watches.begin(); it != m_watches.end();) {
        QTcpSocket *socket = it->socket;
        if (!socket || socket->state() == QAbstractSocket::UnconnectedState) {
            it = m_watches.erase(it);
            continue;
        }
        const qint64 waiting = socket->bytesToWrite();
        if (waiting == 0 || waiting < it->waiting)
            it->movedMs = now;
        it->waiting = waiting;
        const bool stalled = waiting > 0 && now - it->movedMs > kStallMs;
        const bool idle = !it->webSocket && waiting == 0 && now - it->lastInputMs > kIdleMs;
        if (stalled)
            socket->abort();
        else if (idle)
            socket->disconnectFromHost();
        ++it;
    }
}

} // namespace vortana::web
