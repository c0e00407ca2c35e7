// The phone page's server as a phone and a stranger meet it: a real listening
// socket on 127.0.0.1, asked with raw requests (so a path reaches it exactly as
// written) and with WebSockets. The live board is fed by the suite, as the
// engine data screen feeds it after each frame.
#include "HttpAnswer.h"
#include "LiveBoard.h"
#include "WebService.h"
#include "WebSettings.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>
#include <QtTest>

#include <memory>

using namespace vortana;
using vortana::test::HttpAnswer;

namespace {

constexpr int kTimeoutMs = 10'000; // only ends a wait that would otherwise hang
// The name's stamp reads 09:50:12, while the start line inside the fixture reads 08:50:12 UTC. The
// list and the report are expected to show 08:50 UTC, so a shown date that came from the name
// would fail.
const QString kLogName = QStringLiteral("2026-12-31_09-50-12.csv");

// A live frame as the screen leaves it: engine speed and coolant, read now.
std::shared_ptr<LiveFrame> frameOf(const LiveBoard &board, double rpm,
                                   Level coolant = Level::Normal)
{
    // The peak is left unset on both gauges, which the live test relies on to see a null in the
    // JSON. The coolant keeps its 112 whatever the level is, so a test can change the level alone.
    auto frame = std::make_shared<LiveFrame>();
    frame->title = QStringLiteral("ENGINE");
    frame->frameAtMs = board.nowMs();
    LiveGauge engine;
    engine.number = 1;
    engine.caption = QStringLiteral("RPM");
    engine.text = QString::number(rpm);
    engine.value = rpm;
    // The share of a scale of 8000: 812 rpm gives 0.1015.
    engine.fill = rpm / 8000;
    // Both gauges take the frame's own time from the board's clock, so ages are measured against
    // the clock the board itself uses and start near zero.
    engine.readAtMs = frame->frameAtMs;
    LiveGauge temperature;
    temperature.number = 12;
    temperature.caption = QStringLiteral("COOLANT");
    temperature.unit = QStringLiteral("C");
    temperature.text = QStringLiteral("112");
    temperature.value = 112;
    temperature.level = coolant;
    temperature.readAtMs = frame->frameAtMs;
    frame->gauges = {engine, temperature};
    // The caption joins the critical list only at that level, so the list and the gauge's level
    // agree within one frame.
    if (coolant == Level::Critical)
        frame->critical = {QStringLiteral("COOLANT")};
    return frame;
}

// An event capture as the alerts write it into Logs/Events: the fixture's rows
// under the start line of its name ("2027-01-01_12-00-00_..." starts 12:00:00 UTC).
bool writeCapture(const QString &home, const QString &name)
{
    // The copy starts from the shared fixture, which stays untouched. Making the folder path here
    // lets a test write a capture without preparing Logs/Events first, and false tells the
    // caller's QVERIFY that a step failed.
    QFile fixture(QStringLiteral(VORTANA_FIXTURES "/short-drive.csv"));
    if (!fixture.open(QIODevice::ReadOnly) || !QDir(home).mkpath(QStringLiteral("Logs/Events")))
        return false;
    QByteArray bytes = fixture.readAll();
    // The first 19 characters of the name become a start time by swapping three separators in
    // place: "2027-01-01_12-00-00" turns into "2027-01-01 12:00:00". Each swap is one character
    // for one, so the later positions still hold.
    const QByteArray start =
        name.left(19).replace(10, 1, u' ').replace(13, 1, u':').replace(16, 1, u':').toLatin1();
    // The fixture has to contain this exact start time. The new text is 19 characters too, so the
    // file keeps its length and the first match alone changes.
    bytes.replace(bytes.indexOf("2026-12-31 08:50:12"), 19, start);
    QFile capture(QDir(home).filePath(QStringLiteral("Logs/Events/") + name));
    // NewOnly fails if the file exists, so writing the same capture twice in one home returns
    // false instead of replacing the first. The file is closed when the function returns, before a
    // caller starts the server.
    return capture.open(QIODevice::NewOnly) && capture.write(bytes) == bytes.size();
}

// The stamp gives the start time and the rest gives the shown title: "coolant-critical" is
// expected as "EVENT COOLANT CRITICAL".
const QString kCaptureName = QStringLiteral("2027-01-01_12-00-00_coolant-critical.csv");

// A body that is not a JSON object gives an empty object, not an error. The tests therefore read a
// value with the default that would fail them: where stale must be false they call toBool(true),
// so a missing key counts as a failure.
QJsonObject liveOf(const HttpAnswer &answer)
{
    return QJsonDocument::fromJson(answer.body).object();
}

} // namespace

// Qt Test runs the private slots as tests, calling init before and cleanup after each one, and for
// each row of a _data table. A test first puts its files into the temporary home, then calls
// startServer, and after that asks over HTTP or a WebSocket while it publishes frames or codes to
// m_board. The server start is left out of init because tests differ in the files, code and client
// limit they need.
class TestServer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void answersOnlyItsPaths_data();
    void answersOnlyItsPaths();
    void liveIsTheBoardsLastFrame();
    void liveGoesStaleWhenFramesStop();
    void codesAreTheSessionsLastReading();
    void logsListNewestFirstAndDownload();
    void capturesAreListedAmongTheDrives_data();
    void capturesAreListedAmongTheDrives();
    void aCaptureIsDownloadedAndItsPageServed();
    void aCodeIsAskedOfEveryRequest_data();
    void aCodeIsAskedOfEveryRequest();
    void theCodeEarnsACookieAndIsNeverShown();
    void clientsBeyondTheLimitAreBusy();
    void aLargeRequestIsRefused();
    void aQuietConnectionIsClosed();
    void theSocketPushesAtMost25ASecond();
    void theSocketAsksTheCodeToo();
    void theDoctorSaysWhereThePageIs_data();
    void theDoctorSaysWhereThePageIs();

private:
    // An empty code leaves the page open, and false means that no server is listening. Callers
    // wrap it in QVERIFY, which ends the test before a request goes to port 0.
    bool startServer(const QString &code = QString(), int maxClients = 8);
    // The headers are raw lines, each with its own \r\n at the end, as in "Authorization: Bearer
    // 1234\r\n".
    HttpAnswer get(const QByteArray &path, const QByteArray &headers = {});
    HttpAnswer ask(const QByteArray &request);
    QString socketUrl() const { return QStringLiteral("ws://127.0.0.1:%1/live").arg(m_port); }

    // The service works on a reference to the board and on the home's path, so both must outlive
    // it. Declared in this order, the members are also destroyed service first.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<LiveBoard> m_board;
    std::unique_ptr<web::WebService> m_service;
    quint16 m_port = 0;
};

// Each test and each data row gets a home and a board of its own, so files, frames and codes left
// by one cannot reach the next.
void TestServer::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    m_board = std::make_unique<LiveBoard>();
    // The folder has to be there before the copies, since QFile::copy creates no folders.
    QDir(m_home->path()).mkdir(QStringLiteral("Logs"));
    QFile::copy(QStringLiteral(VORTANA_FIXTURES "/short-drive.csv"),
                m_home->filePath(QStringLiteral("Logs/") + kLogName));
    // This second drive has the same rows as the first, so the start time inside cannot tell which
    // is newer. Tests of the order depend on the two names.
    QFile::copy(QStringLiteral(VORTANA_FIXTURES "/short-drive.csv"),
                m_home->filePath(QStringLiteral("Logs/2027-01-02_10-00-00.csv")));
    // A file beside Logs with a text that is easy to find: if a path escapes from the logs, the
    // text turns up in the answer. The server's settings come from startServer, so a test's code
    // is the one passed there.
    QFile secret(m_home->filePath(QStringLiteral("Local.Ini")));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("[Web]\nCode=secret-of-the-home\n");
}

void TestServer::cleanup()
{
    // The service goes first because it still refers to the board and serves files from the home.
    // Removing the home last deletes the directory when nothing is using it.
    m_service.reset();
    m_board.reset();
    m_home.reset();
}

bool TestServer::startServer(const QString &code, int maxClients)
{
    web::WebSettings settings;
    settings.enabled = true;
    // Port 0 lets the system pick a free port, so runs side by side do not collide. The port
    // really taken is read back from the service below.
    settings.port = 0;
    settings.listen = QStringLiteral("127.0.0.1");
    settings.code = code;
    settings.maxClients = maxClients;
    QString error;
    // A failed start gives a null pointer and puts the reason in error, which is printed because
    // the caller's QVERIFY would show nothing but a false.
    m_service = web::WebService::Start(*m_board, settings, m_home->path(), &error);
    if (!m_service)
        qWarning("%s", qPrintable(error));
    m_port = m_service ? m_service->port() : 0;
    return m_port != 0;
}

// Sends the bytes as they are, for requests that get cannot express: another method, a body or an
// oversized header.
HttpAnswer TestServer::ask(const QByteArray &request)
{
    return test::AskHttp(m_port, request);
}

HttpAnswer TestServer::get(const QByteArray &path, const QByteArray &headers)
{
    return test::GetHttp(m_port, path, headers);
}

// Qt Test calls this once, before init has made a home for the first row. A path that needs the
// home's directory therefore carries "{home}", which the test fills in.
void TestServer::answersOnlyItsPaths_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("status");
    QTest::newRow("the page") << QByteArray("GET") << QByteArray("/") << 200;
    QTest::newRow("live") << QByteArray("GET") << QByteArray("/api/live") << 200;
    // The query is no part of the path that is matched, so it must not turn a known path into a
    // 404.
    QTest::newRow("live with a query") << QByteArray("GET") << QByteArray("/api/live?x=1") << 200;
    QTest::newRow("codes") << QByteArray("GET") << QByteArray("/api/codes") << 200;
    QTest::newRow("logs") << QByteArray("GET") << QByteArray("/logs") << 200;
    QTest::newRow("a log") << QByteArray("GET") << QByteArray("/logs/" + kLogName.toLatin1())
                           << 200;
    // No .html file lies in Logs: the name stands for the CSV of the same stem, and the page is
    // made from it.
    QTest::newRow("a log's report")
        << QByteArray("GET") << QByteArray("/logs/2026-12-31_09-50-12.html") << 200;
    QTest::newRow("no such log") << QByteArray("GET") << QByteArray("/logs/2020-01-01_00-00-00.csv")
                                 << 404;
    // This and the next rows try to leave the logs, plainly and percent-encoded, since a check
    // made before decoding would miss %2e%2e and %2f. All must look like a path that does not
    // exist.
    QTest::newRow("up from the root") << QByteArray("GET") << QByteArray("/../Local.Ini") << 404;
    QTest::newRow("up from logs") << QByteArray("GET") << QByteArray("/logs/../Local.Ini") << 404;
    QTest::newRow("up from logs, encoded")
        << QByteArray("GET") << QByteArray("/logs/%2e%2e/Local.Ini") << 404;
    QTest::newRow("up from logs, encoded slash")
        << QByteArray("GET") << QByteArray("/logs/..%2fLocal.Ini") << 404;
    QTest::newRow("the settings by name") << QByteArray("GET") << QByteArray("/Local.Ini") << 404;
    QTest::newRow("a log's neighbour") << QByteArray("GET") << QByteArray("/logs/Local.Ini") << 404;
    QTest::newRow("another path") << QByteArray("GET") << QByteArray("/api/erase") << 404;
    QTest::newRow("a log by an absolute path")
        << QByteArray("GET") << QByteArray("/logs//etc/passwd") << 404;
    QTest::newRow("POST") << QByteArray("POST") << QByteArray("/api/live") << 405;
    QTest::newRow("PUT") << QByteArray("PUT") << QByteArray("/") << 405;
    QTest::newRow("DELETE") << QByteArray("DELETE") << QByteArray("/logs/" + kLogName.toLatin1())
                            << 405;
    // 405 and not 404: the method is judged before the path, so an unknown path changes nothing
    // for a POST.
    QTest::newRow("POST elsewhere") << QByteArray("POST") << QByteArray("/nowhere") << 405;

    // The captures of Logs/Events, by their name alone, as the list links them.
    const QByteArray capture = kCaptureName.toLatin1();
    QTest::newRow("a capture") << QByteArray("GET") << QByteArray("/logs/" + capture) << 200;
    QTest::newRow("a capture's report")
        << QByteArray("GET") << QByteArray("/logs/2027-01-01_12-00-00_coolant-critical.html")
        << 200;
    QTest::newRow("no such capture")
        << QByteArray("GET") << QByteArray("/logs/2027-01-01_12-00-00_link-lost.csv") << 404;
    // The right file by its real place still gives 404, because a capture is known by its name
    // alone.
    QTest::newRow("a capture by its folder")
        << QByteArray("GET") << QByteArray("/logs/Events/" + capture) << 404;
    QTest::newRow("a capture by its folder, encoded slash")
        << QByteArray("GET") << QByteArray("/logs/Events%2f" + capture) << 404;
    // With the home filled in, the path has a double slash after /logs, as in
    // "/logs//tmp/x/Logs/Events/...", and names a file that exists.
    QTest::newRow("a capture by its absolute path")
        << QByteArray("GET") << QByteArray("/logs/{home}/Logs/Events/" + capture) << 404;
    QTest::newRow("up from the captures")
        << QByteArray("GET") << QByteArray("/logs/Events/../../Local.Ini") << 404;
    QTest::newRow("up from the captures, encoded")
        << QByteArray("GET") << QByteArray("/logs/Events%2f%2e%2e%2f%2e%2e%2fLocal.Ini") << 404;
    // Decoded, this reads "2027-01-01_12-00-00_../Local.csv": it begins like a capture's name and
    // ends in .csv, but holds a step up.
    QTest::newRow("a capture named up")
        << QByteArray("GET") << QByteArray("/logs/2027-01-01_12-00-00_%2e%2e%2fLocal.csv") << 404;
    QTest::newRow("a capture named up, plainly")
        << QByteArray("GET") << QByteArray("/logs/2027-01-01_12-00-00_../Local.csv") << 404;
    // The name has the form of a capture, so the refusal has to come from its being a link. Its
    // target is Local.Ini.
    QTest::newRow("a link named as a capture")
        << QByteArray("GET") << QByteArray("/logs/2027-01-04_00-00-00_link-lost.csv") << 404;
    QTest::newRow("a link named as a capture's report")
        << QByteArray("GET") << QByteArray("/logs/2027-01-04_00-00-00_link-lost.html") << 404;
    QTest::newRow("DELETE a capture")
        << QByteArray("DELETE") << QByteArray("/logs/" + capture) << 405;
}

void TestServer::answersOnlyItsPaths()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(int, status);
    // The home exists by now, so the placeholder can become its real path, encoded as the file
    // system has it.
    path.replace("{home}", QFile::encodeName(m_home->path()));
    QVERIFY(writeCapture(m_home->path(), kCaptureName));
    // The capture and the link are made for every row, used or not, so the counts at the end are
    // the same for all rows.
    QVERIFY(QFile::link(
        m_home->filePath(QStringLiteral("Local.Ini")),
        m_home->filePath(QStringLiteral("Logs/Events/2027-01-04_00-00-00_link-lost.csv"))));
    QVERIFY(startServer());
    // Methods other than GET carry three bytes, announced by Content-Length, so a refusal is also
    // tried on a request with a body.
    const QByteArray body = method == "GET" ? QByteArray() : QByteArray("x=1");
    const HttpAnswer answer =
        ask(method + ' ' + path + " HTTP/1.1\r\nHost: car\r\nContent-Length: " +
            QByteArray::number(body.size()) + "\r\n\r\n" + body);
    QCOMPARE(answer.status, status);
    // Checked on every row, including those answered with 200: the status alone would not show a
    // leak.
    QVERIFY(!answer.body.contains("secret-of-the-home"));
    // Nothing a request does reaches the logs: both are still there, whole.
    QCOMPARE(QDir(m_home->filePath(QStringLiteral("Logs"))).entryList(QDir::Files).size(), 2);
    // The two are the capture and the link, which QDir::Files counts because it points to a file.
    // A DELETE that got through would leave one.
    QCOMPARE(QDir(m_home->filePath(QStringLiteral("Logs/Events"))).entryList(QDir::Files).size(),
             2);
}

void TestServer::liveIsTheBoardsLastFrame()
{
    QVERIFY(startServer());
    // Before the first frame the answer is still a valid object: stale, with no gauges, so the
    // page has something to show at once.
    const QJsonObject before = liveOf(get("/api/live"));
    QCOMPARE(before.value(QLatin1String("stale")).toBool(), true);
    QVERIFY(before.value(QLatin1String("gauges")).toArray().isEmpty());

    m_board->publishFrame(frameOf(*m_board, 812, Level::Critical));
    const HttpAnswer answer = get("/api/live");
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.header("content-type"), QByteArray("application/json"));
    const QJsonObject live = liveOf(answer);
    QCOMPARE(live.value(QLatin1String("stale")).toBool(true), false);
    QCOMPARE(live.value(QLatin1String("title")).toString(), QStringLiteral("ENGINE"));
    QCOMPARE(live.value(QLatin1String("critical")).toArray().first().toString(),
             QStringLiteral("COOLANT"));
    const QJsonArray gauges = live.value(QLatin1String("gauges")).toArray();
    QCOMPARE(gauges.size(), 2);
    const QJsonObject engine = gauges.at(0).toObject();
    QCOMPARE(engine.value(QLatin1String("caption")).toString(), QStringLiteral("RPM"));
    QCOMPARE(engine.value(QLatin1String("value")).toDouble(), 812.0);
    QCOMPARE(engine.value(QLatin1String("level")).toString(), QStringLiteral("normal"));
    // A missing age reads as -1 and fails the first check. The upper bound shows that the age
    // counts from the reading, not from some other start.
    QVERIFY(engine.value(QLatin1String("ageMs")).toInteger(-1) >= 0);
    QVERIFY(engine.value(QLatin1String("ageMs")).toInteger(-1) < 1000);
    QCOMPARE(engine.value(QLatin1String("stale")).toBool(true), false);
    // No reading yet is null, never a number.
    QVERIFY(engine.value(QLatin1String("peak")).isNull());
    // The gauges keep the frame's order, so the coolant is second, with its unit and its level
    // written as a word.
    const QJsonObject coolant = gauges.at(1).toObject();
    QCOMPARE(coolant.value(QLatin1String("unit")).toString(), QStringLiteral("C"));
    QCOMPARE(coolant.value(QLatin1String("level")).toString(), QStringLiteral("critical"));

    // Texts are JSON strings whatever they hold.
    auto odd = frameOf(*m_board, 900);
    // Quotes, a backslash, a line break, a tab and a non-ASCII sign each need care in JSON. The
    // title is set before the frame is published, and must come back unchanged after parsing.
    odd->title = QStringLiteral("REVIEW - \"a\\b\"\n\t\u00b0 drive.csv");
    m_board->publishFrame(odd);
    QCOMPARE(liveOf(get("/api/live")).value(QLatin1String("title")).toString(), odd->title);
}

void TestServer::liveGoesStaleWhenFramesStop()
{
    QVERIFY(startServer());
    // The source sends frames at about the stream's rate, then stops.
    double rpm = 800;
    QTimer source;
    // The lambda holds rpm by reference, which works because rpm is declared before the timer and
    // so outlives it. The value rises by 10 per frame, so two frames can be told apart.
    connect(&source, &QTimer::timeout, this,
            [&] { m_board->publishFrame(frameOf(*m_board, rpm += 10)); });
    // 22 ms is about 45 frames a second.
    source.start(22);
    // qWait runs the event loop, without which the timer would not fire. The 500 ms between the
    // two answers leave room for some 20 frames, or about 200 rpm.
    QTest::qWait(300);
    const QJsonObject first = liveOf(get("/api/live"));
    QTest::qWait(500);
    const QJsonObject second = liveOf(get("/api/live"));
    const auto engineOf = [](const QJsonObject &live) {
        return live.value(QLatin1String("gauges")).toArray().at(0).toObject();
    };
    QCOMPARE(first.value(QLatin1String("stale")).toBool(true), false);
    QCOMPARE(second.value(QLatin1String("stale")).toBool(true), false);
    // A fresh flag alone could hide a frozen board, so the value itself has to move.
    QVERIFY(engineOf(first).value(QLatin1String("value")).toDouble() !=
            engineOf(second).value(QLatin1String("value")).toDouble());

    source.stop();
    QElapsedTimer sinceStop;
    sinceStop.start();
    QJsonObject live;
    // Asks every 50 ms until the answer turns stale. The long timeout merely ends a loop that
    // would hang; the real limit of 1.5 s is checked after it.
    do {
        QTest::qWait(50);
        live = liveOf(get("/api/live"));
    } while (!live.value(QLatin1String("stale")).toBool() && sinceStop.elapsed() < kTimeoutMs);
    QVERIFY2(sinceStop.elapsed() < 1500, qPrintable(QString::number(sinceStop.elapsed())));
    // The gauges go stale along with the frame, so a page that looks at one gauge is warned too.
    for (const QJsonValue gauge : live.value(QLatin1String("gauges")).toArray())
        QCOMPARE(gauge.toObject().value(QLatin1String("stale")).toBool(), true);
}

void TestServer::codesAreTheSessionsLastReading()
{
    QVERIFY(startServer());
    // Before any reading, read is false and the time is null, which keeps "not read yet" apart
    // from "read, with no lines".
    QJsonObject codes = liveOf(get("/api/codes"));
    QCOMPARE(codes.value(QLatin1String("read")).toBool(true), false);
    QVERIFY(codes.value(QLatin1String("readAt")).isNull());

    auto reading = std::make_shared<LiveCodes>();
    reading->read = true;
    reading->lines = {QStringLiteral("12 MASS AIR FLOW SENSOR"), QStringLiteral("55 NO FAULT")};
    reading->identity = QStringLiteral("UNIT 23710-0P000");
    // Built in UTC, so the text must end in Z. A time in the local zone would make the result
    // depend on the machine.
    reading->readAt = QDateTime(QDate(2027, 1, 3), QTime(9, 30), Qt::UTC);
    m_board->publishCodes(reading);
    codes = liveOf(get("/api/codes"));
    QCOMPARE(codes.value(QLatin1String("read")).toBool(), true);
    QCOMPARE(codes.value(QLatin1String("identity")).toString(), reading->identity);
    QCOMPARE(codes.value(QLatin1String("lines")).toArray().size(), 2);
    QCOMPARE(codes.value(QLatin1String("readAt")).toString(),
             QStringLiteral("2027-01-03T09:30:00Z"));
}

void TestServer::logsListNewestFirstAndDownload()
{
    // A link named as a log is no log of the home: never listed, never followed.
    QVERIFY(QFile::link(m_home->filePath(QStringLiteral("Local.Ini")),
                        m_home->filePath(QStringLiteral("Logs/2027-01-05_00-00-00.csv"))));
    QVERIFY(startServer());
    const HttpAnswer list = get("/logs");
    QCOMPARE(list.status, 200);
    // indexOf gives -1 for a link that is missing. The check below catches that for both: newer
    // must be above 0, and older must come after newer.
    const qsizetype newer = list.body.indexOf("/logs/2027-01-02_10-00-00.csv");
    const qsizetype older = list.body.indexOf("/logs/2026-12-31_09-50-12.csv");
    QVERIFY(newer > 0 && older > newer);
    QVERIFY(list.body.contains("/logs/2026-12-31_09-50-12.html"));
    QVERIFY(!list.body.contains("2027-01-05"));
    QCOMPARE(get("/logs/2027-01-05_00-00-00.csv").status, 404);
    // Its date, length and top speed, as the report names them.
    QVERIFY2(list.body.contains("2026-12-31 08:50 UTC"), list.body.constData());
    QVERIFY(list.body.contains("KPH"));

    QFile fixture(QStringLiteral(VORTANA_FIXTURES "/short-drive.csv"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const HttpAnswer csv = get("/logs/" + kLogName.toLatin1());
    QCOMPARE(csv.status, 200);
    // The download is compared byte for byte with the fixture, so a change of line ends or
    // encoding on the way would fail.
    QCOMPARE(csv.body, fixture.readAll());
    QVERIFY(csv.header("content-disposition").contains(kLogName.toLatin1()));

    const HttpAnswer report = get("/logs/2026-12-31_09-50-12.html");
    QCOMPARE(report.status, 200);
    QVERIFY(report.body.contains("<svg "));
    // The report's drawing is inline SVG and its policy names no script source.
    QVERIFY(!report.header("content-security-policy").contains("script-src"));
}

void TestServer::capturesAreListedAmongTheDrives_data()
{
    // What Logs/Events holds beside the two drives of 2026-12-31 and 2027-01-02: a
    // capture by its name, or "link:" and a name for a link to Local.Ini so named.
    QTest::addColumn<QStringList>("events");
    // Each entry is built as the test joins a row: the file's stem, then the event title if there
    // is one.
    QTest::addColumn<QStringList>("listed"); // newest first; captures as "name EVENT ..."
    const QString older = QStringLiteral("2026-12-31_09-50-12");
    const QString newer = QStringLiteral("2027-01-02_10-00-00");
    // "-" is a marker for leaving the folder out, while the empty list of the next row makes the
    // folder and puts nothing in it.
    QTest::newRow("no Events folder")
        << QStringList{QStringLiteral("-")} << QStringList{newer, older};
    QTest::newRow("an empty Events folder") << QStringList{} << QStringList{newer, older};
    // The captures are given out of order and must be sorted in among the drives. Two of them
    // start at the same second, and there the plain name comes before the one with "-2".
    QTest::newRow("captures among the drives")
        << QStringList{kCaptureName, QStringLiteral("2027-01-03_08-15-30_link-lost.csv"),
                       QStringLiteral("2027-01-01_12-00-00-2_oil-pressure-critical.csv")}
        << QStringList{
               QStringLiteral("2027-01-03_08-15-30_link-lost EVENT LINK LOST"), newer,
               QStringLiteral("2027-01-01_12-00-00_coolant-critical EVENT COOLANT CRITICAL"),
               QStringLiteral("2027-01-01_12-00-00-2_oil-pressure-critical "
                              "EVENT OIL PRESSURE CRITICAL"),
               older};
    // One of four is listed. The others are a link, a stamp with no event after it, and an event
    // with no stamp before it.
    QTest::newRow("a capture and what is none")
        << QStringList{kCaptureName, QStringLiteral("link:2027-01-04_00-00-00_link-lost.csv"),
                       QStringLiteral("2027-01-05_00-00-00.csv"),
                       QStringLiteral("notes_coolant-critical.csv")}
        << QStringList{
               newer, QStringLiteral("2027-01-01_12-00-00_coolant-critical EVENT COOLANT CRITICAL"),
               older};
}

void TestServer::capturesAreListedAmongTheDrives()
{
    QFETCH(QStringList, events);
    QFETCH(QStringList, listed);
    if (events != QStringList{QStringLiteral("-")})
        QVERIFY(QDir(m_home->path()).mkpath(QStringLiteral("Logs/Events")));
    for (const QString &name : events) {
        if (name == QLatin1String("-"))
            continue;
        // mid(5) cuts off "link:", leaving the name the link gets.
        if (name.startsWith(QLatin1String("link:")))
            QVERIFY(QFile::link(m_home->filePath(QStringLiteral("Local.Ini")),
                                m_home->filePath(QStringLiteral("Logs/Events/") + name.mid(5))));
        else
            QVERIFY(writeCapture(m_home->path(), name));
    }
    QVERIFY(startServer());
    const HttpAnswer list = get("/logs");
    QCOMPARE(list.status, 200);

    // Each row: its date, a capture's name under it, and its CSV and report links.
    static const QRegularExpression row(
        QStringLiteral("<tr><td>([^<]*)(?:<br><b class=\"event\">([^<]*)</b>)?</td>.*?"
                       "<a href=\"/logs/([^\"]*)\\.csv\" download>CSV</a> "
                       "<a href=\"/logs/([^\"]*)\\.html\">REPORT</a></td></tr>"));
    // The pattern captures the date, the event title where there is one, and the stems of the CSV
    // and report links. A row that does not fit is skipped by the match, and then shows up as a
    // missing entry in the comparison.
    QStringList rows;
    for (const QRegularExpressionMatch &match : row.globalMatch(QString::fromUtf8(list.body))) {
        QCOMPARE(match.captured(4), match.captured(3));
        QVERIFY(match.captured(1).endsWith(QLatin1String(" UTC")));
        // A drive has no event title, so its joined text ends in a space, which trimmed removes:
        // "2026-12-31_09-50-12".
        rows << (match.captured(3) + u' ' + match.captured(2)).trimmed();
    }
    // Comparing whole lists checks the order, the titles and that no extra row slipped in.
    QCOMPARE(rows, listed);
    QVERIFY(!list.body.contains("Local.Ini"));
    QVERIFY(!list.body.contains("notes"));
    QVERIFY(!list.body.contains("2027-01-04"));
    QVERIFY(!list.body.contains("2027-01-05"));
}

void TestServer::aCaptureIsDownloadedAndItsPageServed()
{
    QVERIFY(writeCapture(m_home->path(), kCaptureName));
    QVERIFY(startServer());
    const HttpAnswer list = get("/logs");
    // 12:00 is the time writeCapture put into the start line, so the row shows the capture's own
    // time and not the fixture's 08:50.
    QVERIFY2(list.body.contains("<td>2027-01-01 12:00 UTC<br><b class=\"event\">EVENT COOLANT "
                                "CRITICAL</b></td>"),
             list.body.constData());

    QFile file(m_home->filePath(QStringLiteral("Logs/Events/") + kCaptureName));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const HttpAnswer csv = get("/logs/" + kCaptureName.toLatin1());
    QCOMPARE(csv.status, 200);
    QCOMPARE(csv.body, file.readAll());
    // The whole header is compared, so the browser saves the capture under its full name, event
    // included.
    QCOMPARE(csv.header("content-disposition"),
             QByteArray("attachment; filename=\"" + kCaptureName.toLatin1() + '"'));

    // The capture's page says what it is, as the review does; a drive's page is a drive's.
    const HttpAnswer page = get("/logs/2027-01-01_12-00-00_coolant-critical.html");
    QCOMPARE(page.status, 200);
    QVERIFY(page.body.contains("<title>EVENT COOLANT CRITICAL 2027-01-01 12:00 UTC</title>"));
    QVERIFY(page.body.contains("<h1>EVENT COOLANT CRITICAL 2027-01-01 12:00 UTC</h1>"));
    QVERIFY(!page.body.contains("Drive "));
    QVERIFY(page.body.contains("<svg "));
    QVERIFY(!page.header("content-security-policy").contains("script-src"));
    // A drive in the same home keeps its own heading, so the event title does not spill over to
    // reports of drives.
    const HttpAnswer drive = get("/logs/2026-12-31_09-50-12.html");
    QVERIFY(drive.body.contains("<h1>Drive 2026-12-31 08:50 UTC</h1>"));
}

void TestServer::aCodeIsAskedOfEveryRequest_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<int>("status");
    QTest::newRow("live without it") << QByteArray("/api/live") << QByteArray() << 401;
    QTest::newRow("the page without it") << QByteArray("/") << QByteArray() << 401;
    QTest::newRow("logs without it") << QByteArray("/logs") << QByteArray() << 401;
    QTest::newRow("a log without it")
        << QByteArray("/logs/" + kLogName.toLatin1()) << QByteArray() << 401;
    // 401 and not 404: the code is asked before the path is looked at, so without it nobody learns
    // which paths exist.
    QTest::newRow("another path without it") << QByteArray("/x") << QByteArray() << 401;
    // The wrong code differs in its last digit, and the next row stops one digit short. Both would
    // pass a comparison that looked at the beginning alone.
    QTest::newRow("a wrong code") << QByteArray("/api/live")
                                  << QByteArray("Authorization: Bearer 1235\r\n") << 401;
    QTest::newRow("the code as a prefix")
        << QByteArray("/api/live") << QByteArray("Authorization: Bearer 123\r\n") << 401;
    QTest::newRow("a made-up cookie")
        << QByteArray("/api/live") << QByteArray("Cookie: vortana-session=00ff\r\n") << 401;
    // The code itself is no session: the cookie needs the value the server gave out.
    QTest::newRow("the code as a cookie")
        << QByteArray("/api/live") << QByteArray("Cookie: vortana-session=1234\r\n") << 401;
    QTest::newRow("the right code")
        << QByteArray("/api/live") << QByteArray("Authorization: Bearer 1234\r\n") << 200;
    QTest::newRow("the right code for a log")
        << QByteArray("/logs/" + kLogName.toLatin1())
        << QByteArray("Authorization: Bearer 1234\r\n") << 200;
}

void TestServer::aCodeIsAskedOfEveryRequest()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, headers);
    QFETCH(int, status);
    QVERIFY(startServer(QStringLiteral("1234")));
    const HttpAnswer answer = get(path, headers);
    QCOMPARE(answer.status, status);
    // This holds for the granted rows too, so the fixture's own rows must not contain the digits
    // 1234, or the log's download would fail here.
    QVERIFY(!answer.body.contains("1234"));
}

void TestServer::theCodeEarnsACookieAndIsNeverShown()
{
    QVERIFY(startServer(QStringLiteral("1234")));
    // The refusal still brings a form where the code can be entered. The status stays 401, so a
    // program asking is not misled by the page.
    const HttpAnswer form = get("/");
    QCOMPARE(form.status, 401);
    QVERIFY(form.body.contains("<form"));
    QVERIFY(!form.head.contains("1234"));

    const HttpAnswer granted = get("/api/live", "Authorization: Bearer 1234\r\n");
    QCOMPARE(granted.status, 200);
    const QByteArray cookie = granted.header("set-cookie");
    // HttpOnly keeps the cookie from the page's scripts, and SameSite=Strict keeps the browser
    // from sending it with requests that come from other sites.
    QVERIFY(cookie.contains("HttpOnly"));
    QVERIFY(cookie.contains("SameSite=Strict"));
    QVERIFY(!cookie.contains("1234"));
    // Cuts off the attributes, leaving the "name=value" that a browser sends back.
    const QByteArray session = cookie.left(cookie.indexOf(';'));
    // No Authorization header goes along, so the cookie alone opens the page. The other cookie
    // before it checks that the session is found among several.
    QCOMPARE(get("/", "Cookie: other=1; " + session + "\r\n").status, 200);
    QCOMPARE(get("/logs", "Cookie: " + session + "\r\n").status, 200);
}

void TestServer::clientsBeyondTheLimitAreBusy()
{
    QVERIFY(startServer(QString(), 3));
    // QTcpSocket can be neither copied nor moved, so the vector holds pointers. The sockets stay
    // open as long as they are in it.
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<QTcpSocket>());
        held.back()->connectToHost(QHostAddress::LocalHost, m_port);
        QVERIFY(held.back()->waitForConnected(kTimeoutMs));
    }
    // The held ones are served, one after another on the same connection.
    held.front()->write("GET /api/live HTTP/1.1\r\nHost: car\r\n\r\n");
    QCOMPARE(test::ReadHttpAnswer(*held.front()).status, 200);
    // get opens a fourth connection over a limit of three. It gets a proper answer with a time to
    // retry, and is then closed so that it takes no place.
    const HttpAnswer busy = get("/api/live");
    QCOMPARE(busy.status, 503);
    QVERIFY(busy.closed);
    QVERIFY(!busy.header("retry-after").isEmpty());

    // A place given up is free again soon (each try is a connection of its own).
    held.pop_back();
    // Destroying the socket closes it, but the server hears of that a little later, so the first
    // tries may still get 503. The loop ends at the first 200 or at the timeout.
    int status = 0;
    for (QDeadlineTimer deadline(kTimeoutMs); status != 200 && !deadline.hasExpired();) {
        if ((status = get("/api/live").status) != 200)
            QTest::qWait(50);
    }
    QCOMPARE(status, 200);
}

void TestServer::aLargeRequestIsRefused()
{
    QVERIFY(startServer());
    // 16,384 bytes, used once in a header and once in a body, so that neither part can grow past
    // the limit.
    const QByteArray large(16 * 1024, 'a');
    const HttpAnswer header =
        ask("GET /api/live HTTP/1.1\r\nHost: car\r\nX-Filler: " + large + "\r\n\r\n");
    QCOMPARE(header.status, 413);
    QVERIFY(header.closed);
    // A POST to this path would otherwise be a 405. The 413 shows that the size is judged first.
    const HttpAnswer body =
        ask("POST / HTTP/1.1\r\nHost: car\r\nContent-Length: " + QByteArray::number(large.size()) +
            "\r\n\r\n" + large);
    QCOMPARE(body.status, 413);
    // A request of a few lines still is one.
    QCOMPARE(get("/api/live", "User-Agent: " + QByteArray(1000, 'b') + "\r\n").status, 200);
}

void TestServer::aQuietConnectionIsClosed()
{
    QVERIFY(startServer());
    QTcpSocket quiet;
    quiet.connectToHost(QHostAddress::LocalHost, m_port);
    QVERIFY(quiet.waitForConnected(kTimeoutMs));
    // The header lines are complete, but the empty line that ends a request is missing, so the
    // server keeps waiting for more.
    quiet.write("GET /api/live HTTP/1.1\r\nHost: car\r\n"); // and never the end of it
    QElapsedTimer held;
    held.start();
    // This blocks without running the test's event loop, so the test relies on the service closing
    // the connection without help from this thread.
    QVERIFY(quiet.waitForDisconnected(30'000));
    // The lower bound protects slow phones: a connection must be given at least 5 s before it is
    // closed as quiet.
    QVERIFY(held.elapsed() >= 5'000);
}

void TestServer::theSocketPushesAtMost25ASecond()
{
    QVERIFY(startServer());
    // Frames at 100 a second, faster than any client is sent.
    double rpm = 800;
    QTimer source;
    connect(&source, &QTimer::timeout, this,
            [&] { m_board->publishFrame(frameOf(*m_board, rpm += 1)); });
    source.start(10);
    QWebSocket client;
    QList<QJsonObject> messages;
    connect(&client, &QWebSocket::textMessageReceived, this, [&](const QString &message) {
        messages << QJsonDocument::fromJson(message.toUtf8()).object();
    });
    client.open(QUrl(socketUrl()));
    // Counting begins after the first message, which keeps the time to connect out of the rate.
    QTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty(), kTimeoutMs);
    const qsizetype first = messages.size();
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(2000);
    // Divided by the time really passed, since qWait may overrun: 50 messages in 2000 ms make 25 a
    // second.
    const double perSecond = double(messages.size() - first) * 1000.0 / double(clock.elapsed());
    // The half above 25 allows for one message at the edge of the window: 51 in 2000 ms is 25.5
    // and passes, 52 is 26 and fails.
    QVERIFY2(perSecond <= 25.5, qPrintable(QString::number(perSecond)));
    // The lower bound catches a socket that keeps the limit by sending next to nothing.
    QVERIFY2(perSecond >= 5, qPrintable(QString::number(perSecond)));
    // In the shape of /api/live.
    QCOMPARE(messages.last().value(QLatin1String("stale")).toBool(true), false);
    QCOMPARE(messages.last().value(QLatin1String("gauges")).toArray().size(), 2);

    source.stop();
    // With no new frame to set it off, the socket must still send a message that says stale, or a
    // page would go on showing old values as live.
    QTRY_VERIFY_WITH_TIMEOUT(messages.last().value(QLatin1String("stale")).toBool(), 1500);
}

void TestServer::theSocketAsksTheCodeToo()
{
    QVERIFY(startServer(QStringLiteral("1234")));
    // A frame is waiting before the stranger connects, so there is something to hear if the socket
    // were open to all.
    m_board->publishFrame(frameOf(*m_board, 900));
    QWebSocket stranger;
    int heard = 0;
    connect(&stranger, &QWebSocket::textMessageReceived, this, [&] { ++heard; });
    // The spy is set up before open, so a quick disconnect is not missed.
    QSignalSpy gone(&stranger, &QWebSocket::disconnected);
    stranger.open(QUrl(socketUrl()));
    QVERIFY(gone.wait(kTimeoutMs));
    QCOMPARE(heard, 0);

    // The counterpart: with the code in the handshake the same address does send, so the silence
    // before came from the missing code.
    QWebSocket known;
    QSignalSpy heardKnown(&known, &QWebSocket::textMessageReceived);
    QNetworkRequest request{QUrl(socketUrl())};
    request.setRawHeader("Authorization", "Bearer 1234");
    known.open(request);
    QVERIFY(heardKnown.wait(kTimeoutMs));

    QWebSocket elsewhere;
    QSignalSpy goneElsewhere(&elsewhere, &QWebSocket::disconnected);
    // The right code on another path is still turned away, so the code does not open paths that
    // the socket does not serve.
    QNetworkRequest other{QUrl(QStringLiteral("ws://127.0.0.1:%1/other").arg(m_port))};
    other.setRawHeader("Authorization", "Bearer 1234");
    elsewhere.open(other);
    QVERIFY(goneElsewhere.wait(kTimeoutMs));
}

// The expected texts are beginnings, so the wording after them may change freely. No server is
// started here: the state is worked out from the settings file.
void TestServer::theDoctorSaysWhereThePageIs_data()
{
    QTest::addColumn<QByteArray>("web");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("says");
    QTest::newRow("no section") << QByteArray() << false << "Phone page: off ([Web] Enabled=True";
    QTest::newRow("not enabled") << QByteArray("[Web]\nEnabled=False\nPort=9000\n") << false
                                 << "Phone page: off";
    QTest::newRow("on, one address, a code")
        << QByteArray("[Web]\nEnabled=True\nPort=9000\nListen=127.0.0.1\nCode=1234\n") << true
        << "Phone page: on at http://127.0.0.1:9000/ (asks for its code)";
    // 99999 is above 65535, the highest port. The page stays on at 8080, while the bad Listen of
    // the next row turns it off.
    QTest::newRow("on, a bad port keeps 8080")
        << QByteArray("[Web]\nEnabled=True\nPort=99999\nListen=127.0.0.1\n") << true
        << "Phone page: on at http://127.0.0.1:8080/ (open to every client)";
    QTest::newRow("a Listen that is no address")
        << QByteArray("[Web]\nEnabled=True\nListen=car.local; rm -rf /\n") << false
        << "Phone page: off: [Web] Listen=car.local; rm -rf / is no address";
}

void TestServer::theDoctorSaysWhereThePageIs()
{
    QFETCH(QByteArray, web);
    QFETCH(bool, on);
    QFETCH(QString, says);
    // Opening for writing empties the file that init made, so the row's text is all it holds. For
    // the first row that is nothing.
    QFile ini(m_home->filePath(QStringLiteral("Local.Ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(web);
    // Closing writes out the buffered text before PageStateOf reads the file by name.
    ini.close();
    const web::PageState state = web::PageStateOf(ini.fileName());
    QCOMPARE(state.on, on);
    QVERIFY2(state.text.startsWith(says), qPrintable(state.text));
    // The text may say that a code is asked for, but not which one.
    QVERIFY(!state.text.contains(QLatin1String("1234")));
    // There are addresses exactly when the page is on, so a caller can show them without checking
    // for an empty list first.
    QCOMPARE(state.addresses.isEmpty(), !on);
}

// Makes a main with a QCoreApplication, which gives timers and sockets an event loop without
// needing a display. The .moc include after it is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_GUILESS_MAIN(TestServer)
#include "tst_server.moc"
