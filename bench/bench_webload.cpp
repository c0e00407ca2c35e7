// Load on the phone page from outside, for bench/stream-cpu --web and for the
// crowd measurement: WebSocket clients on /live that count what they are sent,
// connections opened and held without a request (each opened again when the
// program closes it), and clients asking /api/live over and over as fast as the
// answers come. Prints one line of counts at the end.
//
//   bench_webload --port P [--sockets N] [--hold N] [--fast N] [--seconds S]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Counts
{
    qint64 messages = 0;
    qint64 answers200 = 0;
    qint64 answers503 = 0;
    qint64 answersOther = 0;
    qint64 heldClosed = 0;
};

// One client asking GET /api/live again as soon as the whole answer is in.
class FastClient : public QObject
{
public:
    FastClient(quint16 port, Counts &counts) : m_port(port), m_counts(counts)
    {
        connect(&m_socket, &QTcpSocket::connected, this, &FastClient::ask);
        connect(&m_socket, &QTcpSocket::readyRead, this, &FastClient::read);
        connect(&m_socket, &QTcpSocket::disconnected, this, [this] {
            m_data.clear();
            QTimer::singleShot(5, this, &FastClient::open);
        });
        open();
    }
    // The socket says it closed as it goes: nothing of this one may hear it.
    ~FastClient() override { m_socket.disconnect(this); }

private:
    void open() { m_socket.connectToHost(QStringLiteral("127.0.0.1"), m_port); }
    void ask() { m_socket.write("GET /api/live HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"); }
    void read()
    {
        m_data += m_socket.readAll();
        for (;;) {
            const qsizetype end = m_data.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = m_data.left(end).toLower() + "\r";
            const qsizetype at = head.indexOf("content-length:");
            const qsizetype length =
                at < 0 ? 0
                       : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
            if (m_data.size() < end + 4 + length)
                return;
            const int status = head.mid(9, 3).toInt();
            (status == 200   ? m_counts.answers200
             : status == 503 ? m_counts.answers503
                             : m_counts.answersOther)++;
            m_data.remove(0, end + 4 + length);
            if (status == 200)
                ask();
        }
    }

    quint16 m_port;
    Counts &m_counts;
    QTcpSocket m_socket;
    QByteArray m_data;
};

// A connection that asks nothing; opened again whenever it is closed.
class HeldConnection : public QObject
{
public:
    HeldConnection(quint16 port, Counts &counts) : m_port(port), m_counts(counts)
    {
        connect(&m_socket, &QTcpSocket::readyRead, this, [this] { m_socket.readAll(); });
        connect(&m_socket, &QTcpSocket::disconnected, this, [this] {
            ++m_counts.heldClosed;
            QTimer::singleShot(100, this, &HeldConnection::open);
        });
        open();
    }
    ~HeldConnection() override { m_socket.disconnect(this); }

private:
    void open() { m_socket.connectToHost(QStringLiteral("127.0.0.1"), m_port); }

    quint16 m_port;
    Counts &m_counts;
    QTcpSocket m_socket;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({
        {"port", "The page's port.", "port"},
        {"sockets", "WebSocket clients on /live.", "n", "0"},
        {"hold", "Connections held without a request.", "n", "0"},
        {"fast", "Clients asking /api/live as fast as they can.", "n", "0"},
        {"seconds", "How long.", "s", "30"},
    });
    parser.addHelpOption();
    parser.process(app);
    const quint16 port = parser.value("port").toUShort();
    if (port == 0) {
        std::fprintf(stderr, "bench_webload: --port is needed\n");
        return 2;
    }
    Counts counts;
    std::vector<std::unique_ptr<QObject>> clients;
    for (int i = 0; i < parser.value("hold").toInt(); ++i)
        clients.push_back(std::make_unique<HeldConnection>(port, counts));
    for (int i = 0; i < parser.value("sockets").toInt(); ++i) {
        auto socket = std::make_unique<QWebSocket>();
        QObject::connect(socket.get(), &QWebSocket::textMessageReceived,
                         [&counts] { ++counts.messages; });
        socket->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(port)));
        clients.push_back(std::move(socket));
    }
    for (int i = 0; i < parser.value("fast").toInt(); ++i)
        clients.push_back(std::make_unique<FastClient>(port, counts));

    const double seconds = parser.value("seconds").toDouble();
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(int(seconds * 1000), &app, &QCoreApplication::quit);
    app.exec();
    const double elapsed = double(clock.elapsed()) / 1000.0;
    const int sockets = qMax(1, parser.value("sockets").toInt());
    std::printf(
        "webload seconds %.1f messages-per-socket-per-s %.1f answers-200 %lld "
        "answers-503 %lld answers-other %lld held-closed %lld\n",
        elapsed, double(counts.messages) / sockets / elapsed,
        static_cast<long long>(counts.answers200), static_cast<long long>(counts.answers503),
        static_cast<long long>(counts.answersOther), static_cast<long long>(counts.heldClosed));
    return 0;
}
