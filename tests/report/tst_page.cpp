// vortana --report on a small drive: the page it writes holds the summary and a
// graph per gauge, fetches nothing, and a real browser draws it on a phone's width.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <unistd.h>

namespace {

constexpr int kTimeoutMs = 60000;
const QString kFixture = QStringLiteral(VORTANA_FIXTURES "/short-drive.csv");

// The graphs' trace colour, as the page's style gives it.
const QColor kTrace(0x0b, 0x4f, 0x9c);

bool near(QRgb pixel, const QColor &colour)
{
    return qAbs(qRed(pixel) - colour.red()) < 40 && qAbs(qGreen(pixel) - colour.green()) < 40 &&
           qAbs(qBlue(pixel) - colour.blue()) < 40;
}

struct Run
{
    int exitCode = -1;
    QByteArray out, err;
};

Run vortana(const QStringList &arguments, const QString &home)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the report needs no display at all
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VORTANA_EXECUTABLE), QStringList{"--home", home} + arguments);
    if (!program.waitForFinished(kTimeoutMs))
        return {};
    return {program.exitCode(), program.readAllStandardOutput(), program.readAllStandardError()};
}

} // namespace

class TestPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pageHoldsTheSummaryAndFetchesNothing();
    void chromiumDrawsTheGraphs();
    void theCodesReadAreOnThePage();
    void noSidewaysScrolling_data();
    void noSidewaysScrolling();
    void badInputIsOneLineAndNoPage_data();
    void badInputIsOneLineAndNoPage();
    void aCaptureThatCannotPlayIsSaidWithoutADisplay();
    void aRefusedPageLeavesEveryFileAsItWas_data();
    void aRefusedPageLeavesEveryFileAsItWas();
    void aWriteErrorSaysWhy();
    void aCaptureIsTitledAsTheReviewNamesIt();

private:
    QTemporaryDir m_dir;
    QString m_page;
};

void TestPage::initTestCase()
{
    m_page = QDir(m_dir.path()).filePath(QStringLiteral("drive.html"));
    // The home's levels: coolant warns at 100 and is critical at 110.
    QFile ini(QDir(m_dir.path()).filePath(QStringLiteral("Local.Ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Levels]\r\nGauge12.WarningAbove=100\r\nGauge12.CriticalAbove=110\r\n");
    ini.close();
    const Run run = vortana({"--report", kFixture, "-o", m_page}, m_dir.path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(m_page.toLocal8Bit()), run.out.constData());
}

void TestPage::pageHoldsTheSummaryAndFetchesNothing()
{
    QFile file(m_page);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());

    // Nothing outside the page: no links, sources, imports, scripts or addresses.
    static const QRegularExpression external(
        QStringLiteral("https?:|ftp:|file:|//[a-z]|\\bsrc\\s*=|\\bhref\\s*=|url\\s*\\(|@import|"
                       "<script|<link|<iframe|<object|<embed|<img"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch hit = external.match(html);
    QVERIFY2(!hit.hasMatch(), qPrintable(hit.captured()));
    QVERIFY(html.contains(QLatin1String("name=\"viewport\"")));

    // The fixture's own numbers: 2.5 s, top speed 80, RPM averaging 16050 / 6.
    QVERIFY(html.contains(QLatin1String("Drive 2026-12-31 08:50 UTC")));
    QVERIFY(html.contains(QLatin1String("<b>80 KPH</b>")));
    QVERIFY(html.contains(QLatin1String("<b>2 s</b>")));
    QVERIFY(html.contains(QLatin1String("<td>RPM [rpm]</td><td data-name=\"lowest\">750</td>"
                                        "<td data-name=\"average\">2675</td>"
                                        "<td data-name=\"highest\">6000</td>")));
    // A graph per gauge, each with a trace; the events of coolant and battery marked.
    QCOMPARE(html.count(QLatin1String("<svg ")), 5);
    QVERIFY(html.count(QLatin1String("<polyline class=\"trace\"")) >= 5);
    QCOMPARE(html.count(QLatin1String("class=\"event warning\"")), 3);
    QCOMPARE(html.count(QLatin1String("class=\"event critical\"")), 1);
    // The levels drawn on the coolant graph, and the time at each in the table.
    QCOMPARE(html.count(QLatin1String("class=\"level warning\"")), 1);
    QCOMPARE(html.count(QLatin1String("class=\"level critical\"")), 1);
    QVERIFY(html.contains(QLatin1String("warning above 100: 1 s<br>critical above 110: 0 s")));
    // A caption is text, never markup, with one unit: the log's.
    QVERIFY(html.contains(QLatin1String("<td>A/F (LH) [%]</td>")));
}

void TestPage::chromiumDrawsTheGraphs()
{
    QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        QSKIP("chromium is not installed (scripts/install-deps installs it)");
    QTemporaryDir profile;
    const QString shot = QDir(m_dir.path()).filePath(QStringLiteral("shot.png"));
    QStringList arguments{"--headless",
                          "--disable-gpu",
                          "--disable-quic",
                          "--no-first-run",
                          "--disable-background-networking",
                          "--disable-component-update",
                          "--disable-sync",
                          "--hide-scrollbars",
                          "--user-data-dir=" + profile.path(),
                          "--window-size=412,2400", // a phone's width
                          "--screenshot=" + shot};
    if (::geteuid() == 0)
        arguments << "--no-sandbox"; // the sandbox refuses to run as root
    arguments << QUrl::fromLocalFile(m_page).toString();
    QProcess browser;
    browser.setProcessChannelMode(QProcess::MergedChannels);
    browser.start(chromium, arguments);
    QVERIFY(browser.waitForFinished(kTimeoutMs));
    const QImage image(shot);
    QVERIFY2(!image.isNull(), browser.readAll().constData());
    QCOMPARE(image.width(), 412);

    // Not blank: far from one colour. The graphs drawn: rows of the picture that
    // carry the trace's colour fall into at least one band per graph.
    QHash<QRgb, int> colours;
    int traceRows = 0, bands = 0;
    bool inBand = false;
    int lastTraceRow = -100;
    for (int y = 0; y < image.height(); ++y) {
        int trace = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            ++colours[pixel];
            trace += near(pixel, kTrace);
        }
        if (trace > 0) {
            ++traceRows;
            if (!inBand || y - lastTraceRow > 40)
                ++bands;
            inBand = true;
            lastTraceRow = y;
        }
    }
    QVERIFY2(colours.size() > 50, qPrintable(QString::number(colours.size())));
    QVERIFY2(bands >= 5, qPrintable(QStringLiteral("%1 bands, %2 rows").arg(bands).arg(traceRows)));
    QVERIFY2(traceRows > 5 * 20, qPrintable(QString::number(traceRows)));
}

void TestPage::theCodesReadAreOnThePage()
{
    QFile fixture(kFixture);
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QByteArray log = fixture.readAll();
    QFile plain(m_page);
    QVERIFY(plain.open(QIODevice::ReadOnly));
    QVERIFY(!plain.readAll().contains("Codes read")); // a log without: no section
    // As the program writes them when the fault code screen read codes in the drive's
    // session: one reading with two codes and the unit, one with none.
    log += "# codes read 2026-12-31 08:55:02 UTC: 13 engine coolant temperature sensor, "
           "present now; 08 <b>CODE 08</b>, last seen 3 starts ago; unit 0488 23710-50F00\n"
           "# codes read 2026-12-31 09:05:00 UTC: no faults stored\n";
    const QString path = QDir(m_dir.path()).filePath(QStringLiteral("with-codes.csv"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(log) == log.size());
    out.close();
    const QString page = QDir(m_dir.path()).filePath(QStringLiteral("with-codes.html"));
    QCOMPARE(vortana({"--report", path, "-o", page}, m_dir.path()).exitCode, 0);
    QFile written(page);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(written.readAll());
    QVERIFY(html.contains(QLatin1String("<h2>Codes read</h2>")));
    QVERIFY(html.contains(QLatin1String(" from the unit 0488 23710-50F00</p>")));
    QVERIFY(html.contains(QLatin1String("<li>13 engine coolant temperature sensor, present "
                                        "now</li><li>08 &lt;b&gt;CODE 08&lt;/b&gt;, last seen 3 "
                                        "starts ago</li>")));
    QVERIFY(html.contains(QLatin1String("<li>no faults stored</li>")));
    // The page's own sections stay: the readings' table after the codes.
    QVERIFY(html.indexOf(QLatin1String("Codes read")) < html.indexOf(QLatin1String("<table>")));
}

void TestPage::noSidewaysScrolling_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("a phone, 412 px") << 412;
    QTest::newRow("a desktop, 1280 px") << 1280;
}

void TestPage::noSidewaysScrolling()
{
    QFETCH(int, width);
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        QSKIP("chromium is not installed (scripts/install-deps installs it)");
    // The page in a frame of that width, measured by the frame around it (the page
    // itself runs nothing): the most any of its parts scrolls sideways, and the
    // height of its graphs' smallest text, written into the title the DOM dump shows.
    const QString probe = QDir(m_dir.path()).filePath(QStringLiteral("probe.html"));
    QFile out(probe);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QStringLiteral(
                  "<!DOCTYPE html><html><body style=\"margin:0\"><iframe id=\"f\" src=\"%1\" "
                  "style=\"width:%2px;height:900px;border:0\"></iframe><script>"
                  "document.getElementById('f').onload=function(){var d=this.contentDocument;"
                  "var t=9e9,o=0;d.querySelectorAll('svg text').forEach(function(e){"
                  "t=Math.min(t,e.getBoundingClientRect().height)});"
                  "d.querySelectorAll('body,body *').forEach(function(e){if(e.clientWidth>0)"
                  "o=Math.max(o,e.scrollWidth-e.clientWidth)});"
                  "document.title='sideways '+o+' text '+Math.round(t)};</script></body></html>")
                  .arg(QFileInfo(m_page).fileName())
                  .arg(width)
                  .toUtf8());
    out.close();
    QTemporaryDir profile;
    QStringList arguments{"--headless",
                          "--disable-gpu",
                          "--no-first-run",
                          "--disable-background-networking",
                          "--disable-component-update",
                          "--allow-file-access-from-files", // the frame's page is read
                          "--user-data-dir=" + profile.path(),
                          QStringLiteral("--window-size=%1,900").arg(width + 40),
                          "--dump-dom"};
    if (::geteuid() == 0)
        arguments << "--no-sandbox";
    arguments << QUrl::fromLocalFile(probe).toString();
    QProcess browser;
    browser.start(chromium, arguments);
    QVERIFY(browser.waitForFinished(kTimeoutMs));
    const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
    static const QRegularExpression title(
        QStringLiteral("<title>sideways (\\d+) text (\\d+)</title>"));
    const QRegularExpressionMatch got = title.match(dom);
    QVERIFY2(got.hasMatch(), qPrintable(dom.left(300)));
    QVERIFY2(got.captured(1).toInt() == 0, qPrintable(got.captured(0)));
    // The graphs' labels are text one reads at arm's length: 11 px at least.
    QVERIFY2(got.captured(2).toInt() >= 11, qPrintable(got.captured(0)));
}

void TestPage::badInputIsOneLineAndNoPage_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("says");
    QTest::newRow("not a drive log") << QByteArray("hello\n") << "no drive log";
    QTest::newRow("no such file") << QByteArray() << "cannot read";
}

void TestPage::badInputIsOneLineAndNoPage()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, says);
    QTemporaryDir dir;
    const QString log = QDir(dir.path()).filePath(QStringLiteral("bad.csv"));
    if (!contents.isEmpty()) {
        QFile file(log);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    const Run run = vortana({"--report", log}, dir.path());
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(says.toLatin1()), run.err.constData());
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY(!QFile::exists(QDir(dir.path()).filePath(QStringLiteral("bad.html"))));
}

// --replay shares the command line with --report: a capture with nothing to
// play is refused before a window (or a display, here none) is needed.
void TestPage::aCaptureThatCannotPlayIsSaidWithoutADisplay()
{
    QTemporaryDir dir;
    const QString capture = QDir(dir.path()).filePath(QStringLiteral("drive.txt"));
    QFile file(capture);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("# vortana wire capture\n0.000 > FF\n0.100 > FF\n");
    file.close();
    const Run run = vortana({"--replay", capture}, dir.path());
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith("vortana: ") && run.err.contains(capture.toLocal8Bit()),
             run.err.constData());
    QCOMPARE(run.err.count('\n'), 1);
}

void TestPage::aRefusedPageLeavesEveryFileAsItWas_data()
{
    QTest::addColumn<QString>("page"); // -o, below DIR; empty: the default beside the log
    QTest::newRow("the log itself") << "drive.csv";
    QTest::newRow("the home's Local.Ini") << "Local.Ini";
    QTest::newRow("the fault code meanings") << "FaultCodes.ini";
    QTest::newRow("a link to a file") << "link.html";
    QTest::newRow("the default page is a link") << "";
}

// Refused before the log is read: exit 2, one line, every file byte for byte.
void TestPage::aRefusedPageLeavesEveryFileAsItWas()
{
    QFETCH(QString, page);
    QTemporaryDir dir;
    const QDir at(dir.path());
    const QStringList files{"drive.csv", "Local.Ini", "FaultCodes.ini", "elsewhere.html"};
    QFile::copy(kFixture, at.filePath("drive.csv"));
    for (const QString &name : files.mid(1)) {
        QFile file(at.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(name.toLatin1() + "\n");
    }
    QVERIFY(QFile::link(at.filePath("elsewhere.html"), at.filePath("link.html")));
    QVERIFY(QFile::link(at.filePath("elsewhere.html"), at.filePath("drive.html")));
    const auto contents = [&] {
        QList<QByteArray> all;
        for (const QString &name : files) {
            QFile file(at.filePath(name));
            all << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>"));
        }
        return all;
    };
    const QList<QByteArray> before = contents();
    QStringList arguments{"--report", at.filePath("drive.csv")};
    if (!page.isEmpty())
        arguments << "-o" << at.filePath(page);
    const Run run = vortana(arguments, dir.path());
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(contents(), before);
    QVERIFY(QFileInfo(at.filePath("link.html")).isSymLink());
}

void TestPage::aWriteErrorSaysWhy()
{
    QTemporaryDir dir;
    const QString page = QDir(dir.path()).filePath(QStringLiteral("no-such-folder/drive.html"));
    const Run run = vortana({"--report", kFixture, "-o", page}, dir.path());
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(": No such file or directory\n"), run.err.constData());
    QCOMPARE(run.err.count('\n'), 1);
}

void TestPage::aCaptureIsTitledAsTheReviewNamesIt()
{
    // The same rows as a drive in Logs and as a capture in Logs/Events, each page
    // written beside its log.
    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Logs/Events")));
    const QString drive = home.filePath(QStringLiteral("Logs/2026-12-31_08-50-12.csv"));
    const QString capture =
        home.filePath(QStringLiteral("Logs/Events/2026-12-31_08-50-12_coolant-critical.csv"));
    QVERIFY(QFile::copy(kFixture, drive));
    QVERIFY(QFile::copy(kFixture, capture));
    QFile::copy(QDir(m_dir.path()).filePath(QStringLiteral("Local.Ini")),
                home.filePath(QStringLiteral("Local.Ini")));
    for (const QString &log : {drive, capture})
        QCOMPARE(vortana({"--report", log}, home.path()).exitCode, 0);
    const auto read = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    // A drive's page is the page of its rows, whatever its name; a capture's differs
    // in its title and heading alone.
    const QByteArray drivePage =
        read(home.filePath(QStringLiteral("Logs/2026-12-31_08-50-12.html")));
    QCOMPARE(drivePage, read(m_page));
    QByteArray capturePage = read(
        home.filePath(QStringLiteral("Logs/Events/2026-12-31_08-50-12_coolant-critical.html")));
    QVERIFY(capturePage.contains("<title>EVENT COOLANT CRITICAL 2026-12-31 08:50 UTC</title>"));
    QVERIFY(capturePage.contains("<h1>EVENT COOLANT CRITICAL 2026-12-31 08:50 UTC</h1>"));
    capturePage.replace("EVENT COOLANT CRITICAL 2026-12-31", "Drive 2026-12-31");
    QCOMPARE(capturePage, drivePage);
}

QTEST_GUILESS_MAIN(TestPage)
#include "tst_page.moc"
