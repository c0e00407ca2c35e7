#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpSocket>

namespace vortana::test {

// One answer of an HTTP server, read off a raw socket, so a suite sends its
// requests exactly as written (a path with ".." in it reaches the server as is).
struct HttpAnswer
{
    int status = 0; // 0: no answer
    QByteArray head;
    QByteArray body;
    bool closed = false; // the server closed the connection after it

    QByteArray header(const QByteArray &name) const
    {
        for (const QByteArray &line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                return line.mid(colon + 1).trimmed();
        }
        return QByteArray();
    }
};

// A whole answer: its head, then as many bytes as its length says. Blocks this
// thread, so the server must run on another one (or in another process).
inline HttpAnswer ReadHttpAnswer(QTcpSocket &socket, int timeoutMs = 10'000)
{
    QByteArray data;
    QDeadlineTimer deadline(timeoutMs);
    qsizetype headEnd = -1;
    qsizetype length = -1;
    while (!deadline.hasExpired()) {
        if (headEnd < 0 && (headEnd = data.indexOf("\r\n\r\n")) >= 0) {
            const QByteArray head = data.left(headEnd).toLower() + "\r";
            const qsizetype at = head.indexOf("content-length:");
            length =
                at < 0 ? 0
                       : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
        }
        if (headEnd >= 0 && data.size() >= headEnd + 4 + length)
            break;
        if (socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0)
            break;
        socket.waitForReadyRead(100);
        data += socket.readAll();
    }
    HttpAnswer answer;
    if (headEnd < 0)
        return answer;
    answer.head = data.left(headEnd);
    answer.body = data.mid(headEnd + 4, length);
    answer.status = answer.head.mid(9, 3).toInt();
    socket.waitForDisconnected(200);
    answer.closed = socket.state() == QAbstractSocket::UnconnectedState;
    return answer;
}

// Sends a raw request on a new connection and reads its answer.
inline HttpAnswer AskHttp(quint16 port, const QByteArray &request, int timeoutMs = 10'000)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(timeoutMs))
        return {};
    socket.write(request);
    return ReadHttpAnswer(socket, timeoutMs);
}

inline HttpAnswer GetHttp(quint16 port, const QByteArray &path, const QByteArray &headers = {})
{
    return AskHttp(port, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n");
}

} // namespace vortana::test
