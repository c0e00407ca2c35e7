/*
 * Serves the live page, its JSON and the drive logs over HTTP, and pushes the live object to
 * WebSocket clients. start() opens a ConnectionGuard and binds the server to it; requests then
 * reach handleRequest, which checks the method, the access code and the path in that order.
 * Upgrades pass through it to takeWebSockets, which does its own access check and adds the socket
 * to m_clients. The push timer runs while there are clients and sends them all the same text. One
 * session value, made at construction, serves every browser that gave the code, so a restart makes
 * them ask again.
 */
#include "WebServer.h"

#include "ConnectionGuard.h"
#include "LiveBoard.h"
#include "LiveJson.h"
#include "Paths.h"
#include "ReportMain.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QWebSocket>

namespace vortana::web {

namespace {

using Status = QHttpServerResponder::StatusCode;
using Headers = QList<std::pair<QByteArray, QByteArray>>;

constexpr const char *kSessionCookie = "vortana-session";
const QByteArray kHtml = QByteArrayLiteral("text/html; charset=utf-8");
const QByteArray kJson = QByteArrayLiteral("application/json");
const QByteArray kText = QByteArrayLiteral("text/plain; charset=utf-8");

// The page and the code form run their own inline script and talk only to this
// server; the report page has no script at all.
const QByteArray kPagePolicy =
    QByteArrayLiteral("default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'; "
                      "connect-src 'self'; img-src data:; base-uri 'none'; form-action 'none'; "
                      "frame-ancestors 'none'");
const QByteArray kReportPolicy = QByteArrayLiteral(
    "default-src 'none'; style-src 'unsafe-inline'; img-src data:; base-uri 'none'; "
    "form-action 'none'; frame-ancestors 'none'");

// Asked for with a bearer header by the form's script, so a right code sets the
// session cookie and no code ever travels in a URL or sits in a cookie.
const QByteArray kCodeForm = QByteArrayLiteral(R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>VORTANA</title>
<style>
body{margin:0;padding:24px;background:#101418;color:#e8eef2;font:18px/1.4 sans-serif}
input,button{font:inherit;padding:12px;margin:8px 0;width:100%;box-sizing:border-box}
button{background:#1f6feb;color:#fff;border:0}
</style></head><body>
<h1>VORTANA</h1>
<form id="form"><label>ACCESS CODE<br>
<input id="code" type="password" autocomplete="current-password" required></label>
<button>OPEN</button></form><p id="said" role="status"></p>
<script>
document.getElementById('form').addEventListener('submit', async (event) => {
  event.preventDefault();
  const code = document.getElementById('code').value;
  const said = document.getElementById('said');
  try {
    const answer = await fetch('/api/live', {headers: {Authorization: 'Bearer ' + code}});
    if (answer.ok) { location.reload(); return; }
    said.textContent = 'WRONG CODE';
  } catch (e) { said.textContent = 'NO ANSWER'; }
});
</script></body></html>
)");

QByteArray livePage()
{
    // Read from the resources on the first call and kept for the life of the process. If the
    // resource does not open, the empty page is what is kept.
    static const QByteArray page = [] {
        QFile file(QStringLiteral(":/web/live.html"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return page;
}

// Equal texts, told in a time that does not depend on where they differ.
bool sameSecret(const QByteArray &given, const QByteArray &secret)
{
    // Hashing brings both texts to 32 bytes, so the loop below runs the same number of rounds
    // whatever the lengths given.
    const QByteArray a = QCryptographicHash::hash(given, QCryptographicHash::Sha256);
    const QByteArray b = QCryptographicHash::hash(secret, QCryptographicHash::Sha256);
    unsigned char differ = 0;
    // Differing bits are gathered with OR and looked at only after the last byte; leaving at the
    // first difference would make the time depend on its place.
    for (qsizetype i = 0; i < a.size(); ++i)
        differ |= static_cast<unsigned char>(a[i] ^ b[i]);
    return differ == 0;
}

QByteArray cookieValue(const QByteArray &header, const QByteArray &name)
{
    // "a=1; vortana-session=ab" splits into two parts, the second trimmed of its leading space.
    // Only the first equals sign divides name from value, and the first cookie of the name wins. A
    // missing cookie gives an empty value.
    for (const QByteArray &part : header.split(';')) {
        const QByteArray pair = part.trimmed();
        const qsizetype equals = pair.indexOf('=');
        if (equals > 0 && pair.left(equals) == name)
            return pair.mid(equals + 1);
    }
    return QByteArray();
}

QByteArray newSession()
{
    // Four words of 32 bits from the system's generator make 16 bytes, or 32 hex digits, which can
    // stand in a cookie without quoting.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex();
}

void reply(const QHttpServerRequest &request, QHttpServerResponder &&responder, Status status,
           const QByteArray &type, const QByteArray &body, const Headers &extra = {})
{
    // Content-Length must be the size of this very body, since on a connection that stays open the
    // client finds the end of the answer by it.
    Q_UNUSED(request);
    responder.writeStatusLine(status);
    responder.writeHeader("Content-Type", type);
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    responder.writeHeader("Cache-Control", "no-store");
    responder.writeHeader("X-Content-Type-Options", "nosniff");
    responder.writeHeader("Referrer-Policy", "no-referrer");
    for (const auto &[key, value] : extra)
        responder.writeHeader(key, value);
    responder.writeBody(body);
}

} // namespace

WebServer::WebServer(const LiveBoard &board, WebSettings settings, QString home, QObject *parent)
    : QAbstractHttpServer(parent), m_board(board), m_settings(std::move(settings)),
      m_home(std::move(home)), m_session(newSession()),
      m_logs(HomeFile(m_home, QStringLiteral("Logs")))
{
    m_push.setTimerType(Qt::PreciseTimer);
    // Whole milliseconds: 25 pushes a second make 40. The timer is only set up here;
    // takeWebSockets starts it with the first client.
    m_push.setInterval(1000 / kPushesPerSecond);
    connect(&m_push, &QTimer::timeout, this, &WebServer::push);
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &WebServer::takeWebSockets);
}

WebServer::~WebServer()
{
    for (Client &client : m_clients)
        delete client.socket;
}

quint16 WebServer::start(QString *error)
{
    auto *guard = new ConnectionGuard(m_settings.maxClients, this);
    const QHostAddress address = m_settings.listen.isEmpty() ? QHostAddress(QHostAddress::Any)
                                                             : QHostAddress(m_settings.listen);
    // With port 0 the system picks a free one, which is why the port in use is returned at the
    // end. A return of 0 means that listening failed.
    if (!guard->listen(address, m_settings.port)) {
        if (error)
            *error = guard->errorString();
        // The error text has to be taken before this, as it belongs to the guard.
        delete guard;
        return 0;
    }
    m_guard = guard;
    // bind expects a server that already listens, so it comes after listen has succeeded.
    bind(guard);
    return guard->serverPort();
}

bool WebServer::authorisedHeaders(const QByteArray &authorization, const QByteArray &cookie) const
{
    // An empty code turns the access check off for requests and WebSockets alike.
    if (m_settings.code.isEmpty())
        return true;
    const QByteArray session = cookieValue(cookie, kSessionCookie);
    // The cookie is tried first, so a browser with a valid session gets in whatever its
    // Authorization header says.
    if (!session.isEmpty() && sameSecret(session, m_session))
        return true;
    const QByteArray bearer = QByteArrayLiteral("Bearer ");
    return authorization.startsWith(bearer) &&
           sameSecret(authorization.mid(bearer.size()).trimmed(), m_settings.code.toUtf8());
}

bool WebServer::authorised(const QHttpServerRequest &request, bool *byBearer) const
{
    // byBearer is written only when the request is let in. It is true when a code is set and the
    // cookie did not match, so it must have been the header that was right; the caller then sets
    // the cookie, and does not do so again once the browser sends it back.
    const QByteArray authorization = request.value("authorization");
    const QByteArray cookie = request.value("cookie");
    if (!authorisedHeaders(authorization, cookie))
        return false;
    *byBearer = !m_settings.code.isEmpty() && !authorization.isEmpty() &&
                !(sameSecret(cookieValue(cookie, kSessionCookie), m_session));
    return true;
}

bool WebServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Done as the request arrives, before its reply is written and whatever that reply will be, so
    // the bytes of the next request on this connection are counted from zero.
    if (m_guard)
        m_guard->answered(socket);
    // The server hands a WebSocket upgrade on after asking here: it is answered by
    // the socket's handshake, and refused there when it may not connect.
    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
        return true;
    if (request.method() != QHttpServerRequest::Method::Get) {
        reply(request, makeResponder(request, socket), Status::MethodNotAllowed, kText,
              "METHOD NOT ALLOWED\n", {{"Allow", "GET"}});
        return true;
    }
    // The path stays percent-encoded, so a %2F in a log name is not turned into a slash. The query
    // is not part of it: "/?x=1" is still "/".
    const QString path = request.url().path(QUrl::FullyEncoded);
    const bool api = path.startsWith(QLatin1String("/api/"));
    bool byBearer = false;
    if (!authorised(request, &byBearer)) {
        // A script gets JSON it can read, a browser the code form. The form tries its code on
        // /api/live and reloads the page once the cookie is set.
        if (api)
            reply(request, makeResponder(request, socket), Status::Unauthorized, kJson,
                  "{\"error\":\"code required\"}", {{"WWW-Authenticate", "Bearer"}});
        else
            reply(request, makeResponder(request, socket), Status::Unauthorized, kHtml, kCodeForm,
                  {{"Content-Security-Policy", kPagePolicy}});
        return true;
    }
    Headers extra;
    // Without an expiry the cookie lasts as long as the browser's session, and HttpOnly keeps it
    // from the page's scripts.
    if (byBearer)
        extra.append({"Set-Cookie", QByteArray(kSessionCookie) + '=' + m_session +
                                        "; Path=/; HttpOnly; SameSite=Strict"});
    if (path == QLatin1String("/")) {
        extra.append({"Content-Security-Policy", kPagePolicy});
        reply(request, makeResponder(request, socket), Status::Ok, kHtml, livePage(), extra);
    } else if (path == QLatin1String("/api/live")) {
        reply(request, makeResponder(request, socket), Status::Ok, kJson,
              LiveJson(m_board.frame().get(), m_board.nowMs()), extra);
    } else if (path == QLatin1String("/api/codes")) {
        reply(request, makeResponder(request, socket), Status::Ok, kJson,
              CodesJson(m_board.codes().get()), extra);
    } else if (path == QLatin1String("/logs")) {
        extra.append({"Content-Security-Policy", kReportPolicy});
        reply(request, makeResponder(request, socket), Status::Ok, kHtml,
              LogListHtml(m_logs.entries()), extra);
    } else if (path.startsWith(QLatin1String("/logs/"))) {
        // Drops the six characters of "/logs/", so "/logs/a.csv" asks for "a.csv".
        answerLog(request, socket, path.mid(6), extra);
    } else {
        reply(request, makeResponder(request, socket), Status::NotFound, kText, "NOT FOUND\n");
    }
    return true;
}

void WebServer::answerLog(const QHttpServerRequest &request, QTcpSocket *socket,
                          const QString &name, const Headers &extra)
{
    const bool report = name.endsWith(QLatin1String(".html"));
    // "2026-12-31_09-50-12.html" loses its last five characters and is looked up as
    // "2026-12-31_09-50-12.csv"; reports are made on request from the log itself.
    const QString logName = report ? name.chopped(5) + QStringLiteral(".csv") : name;
    const std::optional<QString> path = m_logs.pathOf(logName);
    if (!path) {
        reply(request, makeResponder(request, socket), Status::NotFound, kText, "NOT FOUND\n");
        return;
    }
    if (report) {
        QString error;
        const std::optional<QByteArray> page = report::ReportOfLog(*path, m_home, &error);
        // The log exists but no report could be made of it, so the answer is 422 with the reason,
        // not 404.
        if (!page) {
            reply(request, makeResponder(request, socket), Status::UnprocessableEntity, kText,
                  error.toUtf8() + '\n');
            return;
        }
        Headers headers = extra;
        headers.append({"Content-Security-Policy", kReportPolicy});
        reply(request, makeResponder(request, socket), Status::Ok, kHtml, *page, headers);
        return;
    }
    // The file goes out in pieces as the client takes them, never whole in memory.
    auto *file = new QFile(*path);
    // The file may have gone since pathOf listed it. The responder does not own it yet, so it is
    // deleted here.
    if (!file->open(QIODevice::ReadOnly)) {
        delete file;
        reply(request, makeResponder(request, socket), Status::NotFound, kText, "NOT FOUND\n");
        return;
    }
    const QByteArray disposition = "attachment; filename=\"" + logName.toLatin1() + '"';
    // The responder takes ownership of the file and deletes it when the transfer is over, so it
    // must not be touched after this call.
    makeResponder(request, socket)
        .write(file, {{"Content-Type", "text/csv; charset=utf-8"},
                      {"Content-Disposition", disposition},
                      {"Cache-Control", "no-store"},
                      {"X-Content-Type-Options", "nosniff"}});
}

void WebServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    reply(request, makeResponder(request, socket), Status::NotFound, kText, "NOT FOUND\n");
}

void WebServer::takeWebSockets()
{
    // One signal may stand for several waiting sockets, so the queue is emptied each time.
    while (hasPendingWebSocketConnections()) {
        // release() gives up the smart pointer's ownership; the server becomes the parent, and the
        // socket is deleted when it disconnects.
        QWebSocket *socket = nextPendingWebSocketConnection().release();
        socket->setParent(this);
        const QNetworkRequest request = socket->request();
        // Browser scripts cannot add an Authorization header to a WebSocket, so the page gets in
        // by its session cookie; other clients may send the code.
        const bool allowed =
            request.url().path() == QLatin1String("/live") &&
            authorisedHeaders(request.rawHeader("Authorization"), request.rawHeader("Cookie"));
        if (!allowed) {
            // A refused socket never enters m_clients, so it deletes itself and does not go
            // through dropClient. The handshake is over by now, which leaves a close code as the
            // way to say no.
            connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            continue;
        }
        socket->setMaxAllowedIncomingFrameSize(kMaxMessageBytes);
        socket->setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
        // The guard knows only the TCP socket, so it is found by peer address and port. Unmarked,
        // the connection would be closed after ten quiet seconds, and what it receives would add
        // up against the request budget.
        if (m_guard)
            m_guard->upgraded(socket->peerAddress(), socket->peerPort());
        connect(socket, &QWebSocket::disconnected, this, [this, socket] { dropClient(socket); });
        // -1 marks a client that has been sent nothing, so the next push serves it even if the
        // frame has not changed.
        m_clients.push_back({socket, -1});
        // Starting a running timer would begin its interval again and delay the other clients'
        // next push.
        if (!m_push.isActive())
            m_push.start();
    }
}

void WebServer::dropClient(QWebSocket *socket)
{
    // Taken off the list first, so push cannot reach it any more. The deletion is put off because
    // this runs inside the socket's own disconnected signal.
    std::erase_if(m_clients, [socket](const Client &client) { return client.socket == socket; });
    socket->deleteLater();
}

void WebServer::push()
{
    if (m_clients.empty()) {
        m_push.stop();
        return;
    }
    const qint64 now = m_board.nowMs();
    const quint64 serial = m_board.frameSerial();
    // Holding the pointer keeps this frame alive to the end of the push, even if the board takes a
    // newer one meanwhile.
    const std::shared_ptr<const LiveFrame> frame = m_board.frame();
    const bool stale = FrameStale(frame.get(), now);
    // New frames go out as they come; a stale one once a second, its ages growing.
    const bool changed =
        serial != m_pushedSerial || stale != m_pushedStale || now - m_pushedAtMs >= 1000;
    // Filled for the first client that is due and shared by the rest; when none is due, no JSON is
    // made at all.
    QString message;
    for (Client &client : m_clients) {
        if (!changed && client.sentAtMs >= 0)
            continue;
        // A client that does not keep up misses this message and does not pile up more. Each
        // message is a complete object, so the next one it gets makes up for those missed, and a
        // new client stays due because its sentAtMs is left at -1.
        if (client.socket->bytesToWrite() > kMaxQueuedBytes)
            continue;
        if (message.isEmpty())
            message = QString::fromUtf8(LiveJson(frame.get(), now));
        client.socket->sendTextMessage(message);
        // Out now, in this wake-up, rather than in one more for each client.
        client.socket->flush();
        client.sentAtMs = now;
    }
    // Left alone when only new clients were served, so the one-second rule counts from the last
    // full round: after one at 5000 ms with the same serial and staleness, the next is the first
    // tick at or after 6000 ms.
    if (changed) {
        m_pushedSerial = serial;
        m_pushedStale = stale;
        m_pushedAtMs = now;
    }
}

} // namespace vortana::web
