#pragma once

#include "LogPages.h"
#include "WebSettings.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QTimer>

#include <memory>
#include <vector>

class QWebSocket;

namespace vortana {
class LiveBoard;
}

namespace vortana::web {

class ConnectionGuard;

// The phone page and its feed, read-only: GET / (the page), /api/live, /api/codes,
// /logs with each log's CSV and report page, and the WebSocket /live pushing the
// live object at most kPushesPerSecond times a second. Every other path is 404,
// every other method 405; with a Code set, a request without it is 401. It lives
// on the thread it was made on and reads the board, never the screens.
class WebServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    static constexpr int kPushesPerSecond = 25;
    // A client with this much of its messages still unsent misses the next ones.
    static constexpr qint64 kMaxQueuedBytes = 64 * 1024;
    static constexpr qint64 kMaxMessageBytes = 1024;

    WebServer(const LiveBoard &board, WebSettings settings, QString home,
              QObject *parent = nullptr);
    ~WebServer() override;

    // Listens as the settings say; the port taken, or 0 with the reason in error.
    quint16 start(QString *error = nullptr);
    int webSocketClients() const { return int(m_clients.size()); }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    bool authorised(const QHttpServerRequest &request, bool *byBearer) const;
    bool authorisedHeaders(const QByteArray &authorization, const QByteArray &cookie) const;
    void answerLog(const QHttpServerRequest &request, QTcpSocket *socket, const QString &name,
                   const QList<std::pair<QByteArray, QByteArray>> &extra);
    void takeWebSockets();
    void push();
    void dropClient(QWebSocket *client);

    const LiveBoard &m_board;
    const WebSettings m_settings;
    const QString m_home;
    const QByteArray m_session; // the cookie a right code earns, new with every start
    ConnectionGuard *m_guard = nullptr;
    LogIndex m_logs;
    struct Client
    {
        QWebSocket *socket = nullptr;
        qint64 sentAtMs = -1; // -1: nothing sent yet
    };
    std::vector<Client> m_clients;
    QTimer m_push;
    quint64 m_pushedSerial = 0;
    bool m_pushedStale = false;
    qint64 m_pushedAtMs = 0;
};

} // namespace vortana::web
