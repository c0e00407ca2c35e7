// The phone page from the running program, as a phone's browser shows it: the
// real executable with [Web] Enabled=True on the offscreen platform, asked over
// HTTP and shown by a real headless Chromium driven through its DevTools socket,
// at a phone's width. Set VORTANA_WEB_SHOTS to a folder to keep the pictures.
#include "HttpAnswer.h"
#include "TempHome.h"
#include "UnitProcess.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QtTest>

#include <csignal>
#include <unistd.h>

using namespace vortana;

namespace {

constexpr int kTimeoutMs = 30'000; // only ends a wait that would otherwise hang

// Binding to port 0 makes the system choose an unused one. The probe closes on return, so the
// program can listen on that number.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// An answer that is no JSON object comes back as an empty one. Callers therefore choose the
// default that fails their check: toBool(true) when waiting for live readings, toBool() when
// waiting for stale ones.
QJsonObject liveOf(quint16 port)
{
    return QJsonDocument::fromJson(test::GetHttp(port, "/api/live").body).object();
}

// The program with a home of its own whose page listens on 127.0.0.1.
class Program
{
public:
    // Writes the stored settings before the program runs; it finds them because start() points
    // XDG_CONFIG_HOME at this folder.
    Program()
    {
        QFile store(m_config.filePath(QStringLiteral("VortanaNissanCarPc.conf")));
        if (store.open(QIODevice::WriteOnly))
            store.write("[Settings]\nEngineInit=FFFFEF\nD1=30\nD2=30\nD3=30\nD4=5\nD5=5\nD6=5\n");
    }
    // Asks the program to end and kills it only if it has not done so within the timeout.
    ~Program()
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.terminate();
            if (!m_program.waitForFinished(kTimeoutMs))
                m_program.kill();
        }
    }

    // Starts it and waits until its page listens; false when it does not. keys:
    // more of Local.Ini, "Section/Key" to value.
    bool start(const QStringList &arguments, const QMap<QString, QString> &keys = {})
    {
        // The shipped files come first, because the lines below change single keys of the
        // Local.Ini written here.
        if (!m_home.writeShipped(assets::HomePart::Skins | assets::HomePart::LocalIni))
            return false;
        // "Car/Enabled" becomes section Car and key Enabled. Only the first slash divides: "A/B/C"
        // would be section A, key B/C.
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            m_home.writeLocal(it.key().section(u'/', 0, 0), it.key().section(u'/', 1), it.value());
        port = freePort();
        // Written after the caller's keys, so the page's port and address are the ones the tests
        // ask, whatever keys held.
        m_home.writeLocal(QStringLiteral("Web"), QStringLiteral("Enabled"), QStringLiteral("True"));
        m_home.writeLocal(QStringLiteral("Web"), QStringLiteral("Port"), QString::number(port));
        m_home.writeLocal(QStringLiteral("Web"), QStringLiteral("Listen"),
                          QStringLiteral("127.0.0.1"));
        // The tester's environment is kept but for three variables. VORTANA_HOME is removed so
        // that a value from the shell cannot reach a program that is given its home by --home.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("VORTANA_HOME"));
        m_program.setProcessEnvironment(env);
        m_program.start(QStringLiteral(VORTANA_EXECUTABLE),
                        QStringList{QStringLiteral("--home"), m_home.path()} + arguments);
        // A started process does not listen yet. Its message with this very port is awaited, so
        // the first request already finds the page.
        return m_program.waitForStarted(kTimeoutMs) &&
               waitFor(QStringLiteral("phone page on http://127.0.0.1:%1/").arg(port));
    }

    // Searches everything read from standard error so far, so text that came earlier matches at
    // once. The text is looked for before the state, so a line written just before the program
    // ended still counts.
    bool waitFor(const QString &text)
    {
        QDeadlineTimer deadline(kTimeoutMs);
        while (!m_errors.contains(text)) {
            if (deadline.hasExpired() || m_program.state() == QProcess::NotRunning)
                return false;
            // This waits on standard output, the default read channel, while the text comes on
            // standard error. The short limit keeps the text from lying unread for long.
            m_program.waitForReadyRead(100);
            m_errors += QString::fromLocal8Bit(m_program.readAllStandardError());
        }
        return true;
    }
    // Holds only what waitFor() has read; anything written after its last call is missing.
    QString errors() const { return m_errors; }

    quint16 port = 0;

private:
    // Both folders are declared before m_program and so are destroyed after it: the process is
    // gone before its files are removed.
    test::TempHome m_home;
    QTemporaryDir m_config;
    QProcess m_program;
    QString m_errors;
};

// Headless Chromium with an empty profile, driven over its DevTools socket: one
// page at a phone's width, its script's answers and its pictures.
class Browser
{
public:
    ~Browser()
    {
        // Closed as asked, so its helpers have left the profile before it is removed.
        if (m_socket.state() == QAbstractSocket::ConnectedState) {
            // The id 0 is never given out by call(), and nobody waits for this answer.
            m_socket.sendTextMessage(QStringLiteral("{\"id\":0,\"method\":\"Browser.close\"}"));
            // No event loop runs from here on to send what is buffered, so it is pushed out now.
            m_socket.flush();
        }
        if (m_chromium.state() != QProcess::NotRunning && !m_chromium.waitForFinished(kTimeoutMs))
            m_chromium.kill();
        // Reaps the process after a kill; it returns at once when Chromium has already ended.
        m_chromium.waitForFinished(kTimeoutMs);
        // The socket's handler writes to m_answers, which is destroyed before m_socket, so the
        // connection ends while both exist.
        m_socket.abort();
    }

    // Finds the page in three steps: the port from a file in the profile, the page's socket path
    // from /json/list at that port, then the socket itself. Returns true only once the socket is
    // connected, which call() relies on.
    bool start(const QString &executable)
    {
        QStringList arguments{"--headless",
                              "--disable-gpu",
                              "--disable-quic",
                              "--no-first-run",
                              "--disable-background-networking",
                              "--disable-component-update",
                              "--disable-sync",
                              "--hide-scrollbars",
                              "--remote-debugging-port=0",
                              "--user-data-dir=" + m_profile.path()};
        if (::geteuid() == 0)
            arguments << "--no-sandbox"; // the sandbox refuses to run as root
        arguments << "about:blank";
        m_chromium.setProcessChannelMode(QProcess::MergedChannels);
        m_chromium.start(executable, arguments);
        if (!m_chromium.waitForStarted(kTimeoutMs))
            return false;
        // Chromium says the port it took in its profile.
        QFile active(m_profile.filePath(QStringLiteral("DevToolsActivePort")));
        QDeadlineTimer deadline(kTimeoutMs);
        // The file can exist before anything is in it, so its size is awaited too.
        while (!active.exists() || active.size() == 0) {
            if (deadline.hasExpired() || m_chromium.state() == QProcess::NotRunning)
                return false;
            QTest::qWait(100);
        }
        // A size above zero may still mean a file half written, so it gets a moment more.
        QTest::qWait(100);
        if (!active.open(QIODevice::ReadOnly))
            return false;
        // The port stands alone on the first line; trimmed() takes off the line end, so "41873\n"
        // gives 41873.
        const quint16 port = active.readLine().trimmed().toUShort();
        const test::HttpAnswer list = test::GetHttp(port, "/json/list");
        QString page;
        for (const QJsonValue target : QJsonDocument::fromJson(list.body).array()) {
            // The address is made from the request's Host, which names no port.
            if (target[QLatin1String("type")].toString() == QLatin1String("page") && page.isEmpty())
                page =
                    QStringLiteral("ws://127.0.0.1:%1%2")
                        .arg(port)
                        .arg(QUrl(target[QLatin1String("webSocketDebuggerUrl")].toString()).path());
        }
        if (page.isEmpty())
            return false;
        // Answers carry the id of their request and are filed under it for call(). Events have no
        // id and are dropped.
        QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [this](const QString &text) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            if (message.contains(QLatin1String("id")))
                m_answers.insert(message[QLatin1String("id")].toInt(), message);
        });
        // Made before open(), so that the signal cannot come unseen.
        QSignalSpy connected(&m_socket, &QWebSocket::connected);
        m_socket.open(QUrl(page));
        return connected.wait(kTimeoutMs);
    }

    // Sends one DevTools command and waits for the answer with its id. The result is an empty
    // object both when the time runs out and when Chromium answers with an error, since neither
    // has a "result".
    QJsonObject call(const QString &method, const QJsonObject &params = {})
    {
        const int id = ++m_lastId;
        m_socket.sendTextMessage(QString::fromUtf8(
            QJsonDocument(QJsonObject{{"id", id}, {"method", method}, {"params", params}})
                .toJson(QJsonDocument::Compact)));
        QDeadlineTimer deadline(kTimeoutMs);
        // qWait() runs the event loop, which delivers the socket's messages to the handler set in
        // start(); a plain sleep would never see the answer.
        while (!m_answers.contains(id) && !deadline.hasExpired())
            QTest::qWait(20);
        return m_answers.take(id)[QLatin1String("result")].toObject();
    }

    // The width is set before navigating, so the page is laid out for it from the start. True does
    // not mean that the page has loaded: callers go on to poll for its gauges. The scale factor 1
    // makes a screenshot as many pixels wide as the page.
    bool open(const QString &url, int width)
    {
        call("Emulation.setDeviceMetricsOverride",
             {{"width", width}, {"height", 1800}, {"deviceScaleFactor", 1}, {"mobile", true}});
        return !call("Page.navigate", {{"url", url}}).contains(QLatin1String("errorText"));
    }

    // returnByValue asks for the value itself instead of a handle to it. call() has taken off the
    // outer "result"; the one read here is the script's. With no answer the value is undefined,
    // which toInt() reads as 0 and toString() as empty, so a polling caller just tries again.
    QJsonValue evaluate(const QString &expression)
    {
        return call("Runtime.evaluate",
                    {{"expression", expression},
                     {"returnByValue", true}})[QLatin1String("result")][QLatin1String("value")];
    }

    // The picture comes as base64 text of a PNG. Without an answer the image is null, with a width
    // of 0.
    QImage screenshot()
    {
        const QJsonObject shot = call("Page.captureScreenshot", {{"format", "png"}});
        return QImage::fromData(
            QByteArray::fromBase64(shot[QLatin1String("data")].toString().toLatin1()), "PNG");
    }

private:
    QTemporaryDir m_profile;
    QProcess m_chromium;
    QWebSocket m_socket;
    // Answers by request id, each kept until call() takes it out.
    QHash<int, QJsonObject> m_answers;
    // Raised before use, so the first id is 1 and 0 stays free for the destructor.
    int m_lastId = 0;
};

// Does nothing unless the variable is set. The folder must exist already, as QImage::save() does
// not create it.
void keep(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("VORTANA_WEB_SHOTS");
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath(name));
}

// Compares only the area both pictures share; a difference in size adds nothing, so the caller
// checks the widths itself.
int differingPixels(const QImage &a, const QImage &b)
{
    int differ = 0;
    for (int y = 0; y < qMin(a.height(), b.height()); ++y)
        for (int x = 0; x < qMin(a.width(), b.width()); ++x)
            differ += a.pixel(x, y) != b.pixel(x, y);
    return differ;
}

// Counts the gauges not marked stale: above 0 while readings arrive, and 0 once the stream has
// stopped.
const QString kLiveCards = QStringLiteral("document.querySelectorAll('.gauge:not(.stale)').length");
const QString kState = QStringLiteral("document.getElementById('state').textContent");

} // namespace

// The tests share only the path of Chromium; each starts a program of its own, on its own port and
// home.
class TestPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void theDemoIsLiveOnThePage();
    void aStreamThatStopsIsNoData();

private:
    QString m_chromium;
};

// Runs once before the tests. The path stays empty when Chromium is not found; the tests then
// check the HTTP answers and skip the rest.
void TestPage::initTestCase()
{
    m_chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
}

void TestPage::theDemoIsLiveOnThePage()
{
    Program program;
    // The car's facts set: its computed readings come with the gauges.
    QVERIFY2(
        program.start({"--demo", "--auto-connect"},
                      {{"Car/Enabled", "True"}, {"Car/Cylinders", "6"}, {"Car/InjectorCc", "370"}}),
        qPrintable(program.errors()));

    // The page holds everything it needs: no address of anything outside it.
    const test::HttpAnswer page = test::GetHttp(program.port, "/");
    QCOMPARE(page.status, 200);
    QVERIFY(page.body.contains("<script>"));
    // A source or link is caught only when two slashes follow, with or without a scheme:
    // href="//host/x" matches, href="/x" does not.
    static const QRegularExpression outside(
        QStringLiteral("(src|href)\\s*=\\s*[\"']?(https?:)?//|url\\(|@import|https?://"));
    QVERIFY2(!outside.match(QString::fromUtf8(page.body)).hasMatch(),
             qPrintable(outside.match(QString::fromUtf8(page.body)).captured()));

    // Readings half a second apart: live, young, and not the same. The demo's idle
    // hunts by one step of the engine speed's 12.5 rpm, so its number may repeat
    // once; within a few half seconds it moves.
    QTRY_VERIFY_WITH_TIMEOUT(!liveOf(program.port)[QLatin1String("stale")].toBool(true),
                             kTimeoutMs);
    // Expects the engine speed as the first gauge. Another caption, a missing value or a failed
    // request gives -1, which the check for more than 0 below turns into a failure.
    const auto engineSpeed = [](const QJsonObject &live) {
        const QJsonObject rpm = live[QLatin1String("gauges")].toArray().at(0).toObject();
        return rpm[QLatin1String("caption")].toString() == QLatin1String("RPM")
                   ? rpm[QLatin1String("value")].toDouble(-1)
                   : -1.0;
    };
    QJsonObject first = liveOf(program.port);
    bool speedMoved = false;
    // At most six pairs, about 3 seconds of waiting, ending at the first change of speed. Each
    // second reading serves as the first of the next pair.
    for (int pair = 0; pair < 6 && !speedMoved; ++pair) {
        QTest::qWait(500);
        const QJsonObject second = liveOf(program.port);
        for (const QJsonObject &live : {first, second}) {
            QCOMPARE(live[QLatin1String("stale")].toBool(true), false);
            QVERIFY(engineSpeed(live) > 0);
            for (const QJsonValue gauge : live[QLatin1String("gauges")].toArray()) {
                // A gauge without a value has no reading whose age could be checked.
                if (gauge[QLatin1String("value")].isNull())
                    continue;
                // The default of 5000 makes a missing age fail the limit of 1000.
                QVERIFY(gauge[QLatin1String("ageMs")].toInteger(5000) < 1000);
                QCOMPARE(gauge[QLatin1String("stale")].toBool(true), false);
            }
        }
        // The oxygen sensors swing every second: the readings as a whole always move.
        QVERIFY(first[QLatin1String("gauges")] != second[QLatin1String("gauges")]);
        speedMoved = engineSpeed(first) != engineSpeed(second);
        first = second;
    }
    QVERIFY(speedMoved);
    bool trueSpeed = false;
    // Looks through the last reading fetched. The value must be a number, since a null would mean
    // that the speed was not computed from the car's facts given at the start.
    for (const QJsonValue reading : first[QLatin1String("car")].toArray())
        trueSpeed = trueSpeed ||
                    (reading[QLatin1String("caption")].toString() == QLatin1String("TRUE SPEED") &&
                     reading[QLatin1String("value")].isDouble());
    QVERIFY(trueSpeed);

    // Placed after the HTTP checks, so those run on a machine without Chromium too.
    if (m_chromium.isEmpty())
        QSKIP("chromium is not installed (scripts/install-deps installs it)");
    Browser browser;
    QVERIFY(browser.start(m_chromium));
    const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(program.port);
    // 412 comes last because the checks and pictures after the loop are taken from the page as the
    // loop leaves it.
    for (const int width : {360, 412}) {
        QVERIFY(browser.open(url, width));
        QTRY_VERIFY_WITH_TIMEOUT(browser.evaluate(kLiveCards).toInt() > 10, kTimeoutMs);
        // Nothing wider than the phone: no sideways scrolling.
        QVERIFY(browser.evaluate(QStringLiteral("document.documentElement.scrollWidth")).toInt() <=
                width);
    }
    QCOMPARE(browser.evaluate(kState).toString(), QStringLiteral("LIVE"));
    QVERIFY(browser.evaluate(QStringLiteral("document.querySelectorAll('#car .gauge').length"))
                .toInt() > 0);
    const QImage before = browser.screenshot();
    QTest::qWait(1000);
    const QImage after = browser.screenshot();
    keep(before, QStringLiteral("web-live-412-a.png"));
    keep(after, QStringLiteral("web-live-412-b.png"));
    QCOMPARE(before.width(), 412);
    QCOMPARE(after.width(), 412);
    // Shows that the page redraws itself: the script changes nothing between the two pictures, so
    // the difference comes from new readings.
    QVERIFY2(differingPixels(before, after) > 100,
             qPrintable(QString::number(differingPixels(before, after))));
}

void TestPage::aStreamThatStopsIsNoData()
{
    // The simulated unit is a process of its own, so it can be halted below while the program runs
    // on. The program reaches it through the device that start() returns.
    test::UnitProcess unit(QStringLiteral(ECUSIM_EXECUTABLE));
    const QString device = unit.start({});
    QVERIFY(!device.isEmpty());
    Program program;
    QVERIFY2(program.start({"--auto-connect", "--port", device}), qPrintable(program.errors()));
    // Readings must be live first, or finding them stale later would prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(!liveOf(program.port)[QLatin1String("stale")].toBool(true),
                             kTimeoutMs);

    // Stays null without Chromium; every use below is guarded, and only the HTTP side is then
    // tested.
    std::unique_ptr<Browser> browser;
    if (!m_chromium.isEmpty()) {
        browser = std::make_unique<Browser>();
        QVERIFY(browser->start(m_chromium));
        QVERIFY(browser->open(QStringLiteral("http://127.0.0.1:%1/").arg(program.port), 412));
        QTRY_VERIFY_WITH_TIMEOUT(browser->evaluate(kLiveCards).toInt() > 0, kTimeoutMs);
    }

    // The unit stops sending; its line stays open.
    QCOMPARE(::kill(pid_t(unit.processId()), SIGSTOP), 0);
    QElapsedTimer stopped;
    stopped.start();
    // Milliseconds from the halt until each side first reports it; -1 stands for not seen yet.
    qint64 apiStale = -1, pageStale = -1;
    QJsonObject live;
    // Ends when both sides have reported, or the HTTP side alone when there is no browser. If the
    // time runs out, a side still at -1 fails its check below.
    while ((apiStale < 0 || (browser && pageStale < 0)) && stopped.elapsed() < kTimeoutMs) {
        // Once apiStale is set the fetch is no longer made, so live keeps the first stale answer
        // for the checks after the loop.
        if (apiStale < 0 && (live = liveOf(program.port))[QLatin1String("stale")].toBool())
            apiStale = stopped.elapsed();
        if (browser && pageStale < 0 &&
            browser->evaluate(kState).toString() == QLatin1String("NO DATA"))
            pageStale = stopped.elapsed();
        QTest::qWait(20);
    }
    QVERIFY2(apiStale >= 0 && apiStale < 1500, qPrintable(QString::number(apiStale)));
    // Checked first, because the loop below would pass over an empty list without testing
    // anything.
    QVERIFY(!live[QLatin1String("gauges")].toArray().isEmpty());
    for (const QJsonValue gauge : live[QLatin1String("gauges")].toArray())
        QCOMPARE(gauge[QLatin1String("stale")].toBool(), true);
    if (browser) {
        QVERIFY2(pageStale >= 0 && pageStale < 1500, qPrintable(QString::number(pageStale)));
        // Every reading greyed: none left that looks live.
        QCOMPARE(browser->evaluate(kLiveCards).toInt(), 0);
        QVERIFY(browser
                    ->evaluate(QStringLiteral("[...document.querySelectorAll('.gauge .value')]"
                                              ".every(v => v.textContent === 'NO DATA')"))
                    .toBool());
        keep(browser->screenshot(), QStringLiteral("web-nodata-412.png"));
    }
    ::kill(pid_t(unit.processId()), SIGCONT);
    // Comes last because QSKIP leaves the function: the HTTP checks must have run, and the unit
    // must have been resumed by then.
    if (!browser)
        QSKIP("chromium is not installed (scripts/install-deps installs it)");
}

QTEST_MAIN(TestPage)
#include "tst_page.moc"
