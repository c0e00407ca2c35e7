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
    QTest::addColumn<int>("seconds"); // how long from the unit's start
    QTest::newRow("a new home") << true << 60;
    QTest::newRow("a home without [Alerts]") << false << 30;
}

void TestAlerts::aCourseThroughTheProgram()
{
    QFETCH(bool, alertsSection);
    QFETCH(int, seconds);
    QTemporaryDir home;
    QTemporaryDir config;
    QVERIFY(vortana::assets::WriteHome(home.path(), vortana::assets::HomePart::Skins |
                                                        vortana::assets::HomePart::LocalIni));
    if (!alertsSection)
        dropAlerts(QDir(home.path()).filePath(QStringLiteral("Local.Ini")));

    vortana::test::UnitProcess unit{QStringLiteral(ECUSIM_EXECUTABLE)};
    QElapsedTimer sinceUnit;
    sinceUnit.start();
    const QString device = unit.start({"--course", kCourse});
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
        unit.drain();
    }
    QCOMPARE(program.state(), QProcess::Running);
    program.terminate();
    QVERIFY(program.waitForFinished(kTimeoutMs));
    errors += program.readAllStandardError();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);

    const QDir events(QDir(home.path()).filePath(QStringLiteral("Logs/Events")));
    const QStringList files = events.entryList(QDir::Files, QDir::Name);
    if (!alertsSection) {
        QVERIFY2(!errors.contains("vortana: alert"), errors.constData());
        QVERIFY(files.isEmpty());
        return;
    }
    // No sound device here: one line says so at start, the words go to standard error.
    QCOMPARE(errors.count("vortana: alerts are silent: "), 1);
    QCOMPARE(errors.count("vortana: alert: coolant critical\n"), 2);
    QCOMPARE(errors.count("vortana: alert: "), 2);
    QCOMPARE(files.size(), 2);
    for (const QString &name : files) {
        QVERIFY2(name.endsWith(u"_coolant-critical.csv"), qPrintable(name));
        QFile file(events.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray all = file.readAll();
        QVERIFY(all.endsWith('\n'));
        QVERIFY(all.contains("COOLANT critical start"));
        const QByteArrayList lines = all.chopped(1).split('\n');
        // The rows end 10 s after the last trigger of the capture: at least 10 s of them.
        QVERIFY(lines.size() > 2 + 400);
        QVERIFY2(lines.last().split(',').first().toDouble() >= 10.0, lines.last().constData());
    }
}

QTEST_MAIN(TestAlerts)
#include "tst_alerts.moc"
