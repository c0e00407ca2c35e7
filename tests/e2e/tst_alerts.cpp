// The real program's alerts and event captures: the simulated unit as a process
// of its own takes the coolant along a course, the program streams it with no
// click (--auto-connect) on a machine without a sound device.
#include "HomeWriter.h"
#include "UnitProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kTimeoutMs = 120000;

// The coolant's raw byte is degrees C + 50: 90 C, then up to 115 and back in
// 2 s, at 8 s, 13 s and 43 s from the unit's start.
const QString kCourse =
    QStringLiteral("08:hold:140:8s,ramp:140-165:1s,ramp:165-140:1s,hold:140:3s,ramp:140-165:1s,"
                   "ramp:165-140:1s,hold:140:28s,ramp:140-165:1s,ramp:165-140:1s,hold:140");

// Local.Ini without its [Alerts] section, as a home from before has it.
void dropAlerts(const QString &localIni)
{
    QFile file(localIni);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray kept;
    bool inAlerts = false;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith('['))
            inAlerts = line.trimmed() == "[Alerts]";
        if (!inAlerts)
            kept += line + '\n';
    }
    file.close();
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(kept.chopped(1));
}

} // namespace

class TestAlerts : public QObject
{
    Q_OBJECT
private slots:
    void aCourseThroughTheProgram_data();
    void aCourseThroughTheProgram();
};

void TestAlerts::aCourseThroughTheProgram_data()
{
    QTest::addColumn<bool>("alertsSection");
    QTest::addColumn<QStringList>("unit");
    QTest::addColumn<int>("seconds"); // how long from the unit's start
    QTest::addColumn<QStringList>("alerts");
    QTest::addColumn<QStringList>("captures"); // their names' endings
    const QStringList course{"--course", kCourse};
    QTest::newRow("a new home") << true << course << 60
                                << QStringList{"coolant critical", "coolant critical"}
                                << QStringList{"_coolant-critical.csv", "_coolant-critical.csv"};
    QTest::newRow("a home without [Alerts]")
        << false << course << 30 << QStringList{} << QStringList{};
    // The line drops after some 7 s of frames; the coolant stays normal.
    QTest::newRow("the line drops")
        << true << QStringList{"--fault", "hang-up", "--hang-up-after", "300"} << 30
        << QStringList{"link lost"} << QStringList{"_link-lost.csv"};
}

void TestAlerts::aCourseThroughTheProgram()
{
    QFETCH(bool, alertsSection);
    QFETCH(QStringList, unit);
    QFETCH(int, seconds);
    QFETCH(QStringList, alerts);
    QFETCH(QStringList, captures);
    QTemporaryDir home;
    QTemporaryDir config;
    QVERIFY(vortana::assets::WriteHome(home.path(), vortana::assets::HomePart::Skins |
                                                        vortana::assets::HomePart::LocalIni));
    if (!alertsSection)
        dropAlerts(QDir(home.path()).filePath(QStringLiteral("Local.Ini")));

    vortana::test::UnitProcess simulated{QStringLiteral(ECUSIM_EXECUTABLE)};
    QElapsedTimer sinceUnit;
    sinceUnit.start();
    const QString device = simulated.start(unit);
    QVERIFY(!device.isEmpty());

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("VORTANA_HOME"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VORTANA_EXECUTABLE),
                  {"--home", home.path(), "--auto-connect", "--port", device});
    QVERIFY(program.waitForStarted(kTimeoutMs));
    QByteArray errors;
    while (sinceUnit.elapsed() < seconds * 1000 && program.state() == QProcess::Running) {
        program.waitForReadyRead(200);
        errors += program.readAllStandardError();
        simulated.drain();
    }
    QCOMPARE(program.state(), QProcess::Running);
    program.terminate();
    QVERIFY(program.waitForFinished(kTimeoutMs));
    errors += program.readAllStandardError();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);

    const QDir events(QDir(home.path()).filePath(QStringLiteral("Logs/Events")));
    const QStringList files = events.entryList(QDir::Files, QDir::Name);
    QStringList said;
    for (const QByteArray &line : errors.split('\n'))
        if (line.startsWith("vortana: alert: "))
            said << QString::fromUtf8(line.mid(16));
    QCOMPARE(said, alerts);
    // No sound device here: one line says so at start, where alerts are on.
    QCOMPARE(errors.count("vortana: alerts are silent: "), alertsSection ? 1 : 0);
    QCOMPARE(files.size(), captures.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        QVERIFY2(files[i].endsWith(captures[i]), qPrintable(files[i]));
        QFile file(events.filePath(files[i]));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray all = file.readAll();
        QVERIFY(all.endsWith('\n'));
        const QByteArrayList lines = all.chopped(1).split('\n');
        if (captures[i].contains(u"link-lost")) {
            // The loss is the last row: nothing came after it.
            QVERIFY2(lines.last().endsWith(",link lost"), lines.last().constData());
            continue;
        }
        QVERIFY(all.contains("COOLANT critical start"));
        // The rows end 10 s after the last trigger of the capture: at least 10 s of them.
        QVERIFY(lines.size() > 2 + 400);
        QVERIFY2(lines.last().split(',').first().toDouble() >= 10.0, lines.last().constData());
    }
}

QTEST_MAIN(TestAlerts)
#include "tst_alerts.moc"
