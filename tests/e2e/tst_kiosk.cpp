// The program started as a car computer starts it: no one at the screen, the
// unit perhaps not yet powered, the cable perhaps not there. The real
// executable runs on the offscreen platform and is watched from outside
// through its standard error (--paint-report counts what its gauges paint).
#include "HomeWriter.h"
#include "OtherUsersProgram.h"
#include "TempHome.h"
#include "UnitProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kTimeoutMs = 30'000; // only ends a run that would otherwise hang

// The program as started at boot, with a home and a per-user store of its own.
class Kiosk
{
public:
    Kiosk()
    {
        // Short pauses keep every wake-up and scan brief.
        QFile store(m_config.filePath(QStringLiteral("VortanaNissanCarPc.conf")));
        if (store.open(QIODevice::WriteOnly))
            store.write("[Settings]\nEngineInit=FFFFEF\nD1=30\nD2=30\nD3=30\nD4=5\nD5=5\nD6=5\n");
    }
    ~Kiosk()
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.terminate();
            if (!m_program.waitForFinished(kTimeoutMs))
                m_program.kill();
        }
    }

    bool prepareHome()
    {
        return home.writeShipped(vortana::assets::HomePart::Skins |
                                 vortana::assets::HomePart::LocalIni);
    }

    // Starts vortana-ecusim and returns its terminal's path.
    QString startUnit(const QStringList &options) { return m_unit.start(options); }
    // Every byte the unit heard, in hex, from its trace.
    QString heard() { return m_unit.heard(); }

    // runAs: a command the program runs under, such as one that drops to another user;
    // environment: variables set for it, those with an empty value removed.
    void start(const QStringList &arguments, const QStringList &runAs = {},
               const QMap<QString, QString> &environment = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("VORTANA_HOME"));
        for (auto it = environment.cbegin(); it != environment.cend(); ++it) {
            if (it.value().isEmpty())
                env.remove(it.key());
            else
                env.insert(it.key(), it.value());
        }
        m_program.setProcessEnvironment(env);
        QStringList command = runAs;
        command << m_executable << QStringLiteral("--home") << home.path() << arguments;
        m_program.start(command.first(), command.mid(1));
        m_program.waitForStarted(kTimeoutMs);
    }

    // Waits until the program's standard error matches; the match, or nothing.
    QRegularExpressionMatch waitFor(const QString &pattern, int timeoutMs = kTimeoutMs)
    {
        const QRegularExpression wanted(pattern);
        QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            m_errors += QString::fromLocal8Bit(m_program.readAllStandardError());
            QRegularExpressionMatch last;
            for (auto it = wanted.globalMatch(m_errors, m_seen); it.hasNext();)
                last = it.next();
            if (last.hasMatch()) {
                m_seen = last.capturedEnd();
                return last;
            }
            if (deadline.hasExpired() || m_program.state() == QProcess::NotRunning)
                return {};
            m_program.waitForReadyRead(100);
            m_unit.drain();
        }
    }
    QString errors() const { return m_errors; }

    // Painted frames the paint report counts, once it counts at least this many.
    int waitForPaintedFrames(int atLeast)
    {
        for (;;) {
            const QRegularExpressionMatch report =
                waitFor(QStringLiteral("paint-report ms \\d+ gauge-paints \\d+ frames (\\d+)\\n"));
            if (!report.hasMatch())
                return -1;
            if (report.captured(1).toInt() >= atLeast)
                return report.captured(1).toInt();
        }
    }

    // The exit code of a program that ends by itself; -1 for a crash or a hang.
    int finished()
    {
        if (!m_program.waitForFinished(kTimeoutMs))
            return -1;
        m_errors += QString::fromLocal8Bit(m_program.readAllStandardError());
        return m_program.exitStatus() == QProcess::NormalExit ? m_program.exitCode() : -1;
    }

    qint64 processId() const { return m_program.processId(); }

    int end()
    {
        m_program.terminate();
        if (!m_program.waitForFinished(kTimeoutMs))
            return -1;
        m_errors += QString::fromLocal8Bit(m_program.readAllStandardError());
        return m_program.exitStatus() == QProcess::NormalExit ? m_program.exitCode() : -1;
    }

    vortana::test::TempHome home;
    QTemporaryDir m_config;
    QString m_executable = QStringLiteral(VORTANA_EXECUTABLE); // as the user running it sees it

private:
    vortana::test::UnitProcess m_unit{QStringLiteral(ECUSIM_EXECUTABLE)};
    QProcess m_program;
    QString m_errors;
    qsizetype m_seen = 0;
};

const QString kConnected = QStringLiteral("auto-connect: connected on COM 1 after (\\d+) attempt");

// The state letter of a process in /proc; empty when there is none.
QByteArray processState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1);
}

// The simulators a process started: their ids.
QList<qint64> unitsOf(qint64 parent)
{
    QList<qint64> units;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> after = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (line.contains("(vortana-ecusim)") && after.size() > 1 &&
            after.at(1).toLongLong() == parent)
            units << entry.toLongLong();
    }
    return units;
}

} // namespace

class TestKiosk : public QObject
{
    Q_OBJECT

private slots:
    void autoConnectReachesLiveGaugesWithNoClick();
    void theDemoUnitEndsWithTheProgram_data();
    void theDemoUnitEndsWithTheProgram();
    void autoConnectWaitsUntilTheUnitAnswers();
    void aPortThatWillNotOpenIsToldWithItsReason_data();
    void aPortThatWillNotOpenIsToldWithItsReason();
    void noUsableDisplayIsOneLineAndAnExitStatus_data();
    void noUsableDisplayIsOneLineAndAnExitStatus();
};

void TestKiosk::autoConnectReachesLiveGaugesWithNoClick()
{
    Kiosk kiosk;
    QVERIFY(kiosk.prepareHome());
    kiosk.start({"--auto-connect", "--demo", "--paint-report", "--log"});
    const QRegularExpressionMatch connected = kiosk.waitFor(kConnected);
    QVERIFY2(connected.hasMatch(), qPrintable(kiosk.errors()));
    QCOMPARE(connected.captured(1), QStringLiteral("1"));
    // The gauges keep painting new readings, frame after frame.
    const int frames = kiosk.waitForPaintedFrames(0);
    QVERIFY2(kiosk.waitForPaintedFrames(frames + 20) > 0, qPrintable(kiosk.errors()));
    QCOMPARE(kiosk.end(), 0);
    // The drive log holds the readings of those frames.
    const QStringList logs =
        QDir(kiosk.home.path(QStringLiteral("Logs"))).entryList({"*.csv"}, QDir::Files);
    QCOMPARE(logs.size(), 1);
    const QByteArray log = kiosk.home.read(QStringLiteral("Logs/") + logs.first());
    QVERIFY2(log.count('\n') > 10, log.constData());
    QVERIFY(!kiosk.errors().contains(QStringLiteral("INITIALIZE FAILED")));
}

// The demo's unit is a process of its own: however the program ends, it leaves no
// unit behind serving a terminal.
void TestKiosk::theDemoUnitEndsWithTheProgram_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("stopped as systemd stops it") << int(SIGTERM);
    QTest::newRow("killed") << int(SIGKILL);
}

void TestKiosk::theDemoUnitEndsWithTheProgram()
{
    QFETCH(int, signal);
    Kiosk kiosk;
    QVERIFY(kiosk.prepareHome());
    kiosk.start({"--auto-connect", "--demo"});
    QVERIFY2(kiosk.waitFor(kConnected).hasMatch(), qPrintable(kiosk.errors()));
    const qint64 program = kiosk.processId();
    const QList<qint64> units = unitsOf(program);
    QCOMPARE(units.size(), 1);
    const qint64 unit = units.first();
    QVERIFY(!processState(unit).isEmpty());

    QCOMPARE(::kill(pid_t(program), signal), 0);
    if (signal == SIGTERM) {
        QCOMPARE(kiosk.finished(), 0);
        // The program waited for its unit, and took its end.
        QCOMPARE(processState(unit), QByteArray());
        return;
    }
    QCOMPARE(kiosk.finished(), -1);
    // Orphaned, the unit ends by itself; a zombie no one reaps runs no more.
    const auto ended = [unit] {
        const QByteArray state = processState(unit);
        return state.isEmpty() || state == "Z";
    };
    QDeadlineTimer deadline(kTimeoutMs);
    while (!deadline.hasExpired() && !ended())
        QTest::qWait(50);
    QVERIFY2(ended(), processState(unit).constData());
}

void TestKiosk::autoConnectWaitsUntilTheUnitAnswers()
{
    Kiosk kiosk;
    QVERIFY(kiosk.prepareHome());
    // A stable name, as /dev/serial/by-id/ gives a USB cable: a symbolic link.
    const QString byId = kiosk.home.path(QStringLiteral("usb-FTDI_FT232R_USB_UART-if00-port0"));
    QVERIFY(!kiosk.startUnit({"--silent-for", "3", "--link", byId}).isEmpty());
    kiosk.start({"--auto-connect", "--port", byId, "--paint-report"});

    // Each failed attempt is one line; no dialog waits for a click, or no
    // attempt would follow.
    QVERIFY2(
        kiosk.waitFor(QStringLiteral("auto-connect: INITIALIZE FAILED on COM 1 \\(attempt 1\\)"))
            .hasMatch(),
        qPrintable(kiosk.errors()));
    const QRegularExpressionMatch connected = kiosk.waitFor(kConnected);
    QVERIFY2(connected.hasMatch(), qPrintable(kiosk.errors()));
    const int attempts = connected.captured(1).toInt();
    QVERIFY(attempts >= 2);
    QCOMPARE(kiosk.errors().count(QStringLiteral("INITIALIZE FAILED on COM 1")), attempts - 1);
    const int frames = kiosk.waitForPaintedFrames(0);
    QVERIFY2(kiosk.waitForPaintedFrames(frames + 20) > 0, qPrintable(kiosk.errors()));
    // The stream request went out on the device behind the link.
    QVERIFY(kiosk.heard().contains(QStringLiteral(" F0")));
    QCOMPARE(kiosk.end(), 0);
    QVERIFY(kiosk.home.errorLog().isEmpty());
}

void TestKiosk::aPortThatWillNotOpenIsToldWithItsReason_data()
{
    QTest::addColumn<bool>("asNobody"); // a device of the dialout group, the program another user
    QTest::addColumn<QString>("reasonHas");
    QTest::newRow("a missing device") << false << "does not exist";
    QTest::newRow("a device of a group the user is not in") << true << "usermod -aG dialout";
}

void TestKiosk::aPortThatWillNotOpenIsToldWithItsReason()
{
    QFETCH(bool, asNobody);
    QFETCH(QString, reasonHas);
    Kiosk kiosk;
    QVERIFY(kiosk.prepareHome());
    QString device = kiosk.home.path(QStringLiteral("ttyVORTANA-not-there"));
    QStringList runAs;
    const vortana::test::OtherUsersProgram otherUsers(QStringLiteral(VORTANA_EXECUTABLE));
    if (asNobody) {
        // Only root can hand a device to a group and run the program as someone else.
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        const group *dialout = ::getgrnam("dialout");
        if (::geteuid() != 0 || setpriv.isEmpty() || !dialout)
            QSKIP("needs root, setpriv and a dialout group");
        device = kiosk.startUnit({});
        QVERIFY(!device.isEmpty());
        QCOMPARE(::chown(QFile::encodeName(device).constData(), 0, dialout->gr_gid), 0);
        QCOMPARE(::chmod(QFile::encodeName(device).constData(), 0660), 0);
        // The other user may write the error log and read the skins and the store.
        for (const QString &dir : {kiosk.home.path(), kiosk.m_config.path()})
            QCOMPARE(::chmod(QFile::encodeName(dir).constData(), 0777), 0);
        runAs = {setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"};
        kiosk.m_executable = otherUsers.path();
    }
    kiosk.start({"--auto-connect", "--port", device}, runAs);

    // Every attempt says why on standard error ...
    const QString told = QStringLiteral("COM 1 would not open: [^\\n]*") +
                         QRegularExpression::escape(device) + QStringLiteral("[^\\n]*\\n");
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const QRegularExpressionMatch line = kiosk.waitFor(told);
        QVERIFY2(line.hasMatch(), qPrintable(kiosk.errors()));
        QVERIFY2(line.captured().contains(reasonHas), qPrintable(line.captured()));
    }
    QCOMPARE(kiosk.end(), 0);
    // ... and the error log has it once, however long the program kept trying.
    const QString log = kiosk.home.errorLog();
    QCOMPARE(log.count(QStringLiteral("\r\n")), 1);
    QVERIFY2(log.startsWith(QStringLiteral("frmMainConnect: COM 1 would not open: ")),
             qPrintable(log));
    QVERIFY2(log.contains(device) && log.contains(reasonHas), qPrintable(log));
    QVERIFY(!kiosk.errors().contains(QStringLiteral("INITIALIZE FAILED")));
}

// A kiosk started before its display is there, or on the wrong platform: Qt would
// abort with a core dump, and the unit restart it for ever.
void TestKiosk::noUsableDisplayIsOneLineAndAnExitStatus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM; {home} stands for the home
    QTest::addColumn<QString>("display");  // DISPLAY; empty: unset
    QTest::addColumn<QString>("says");     // after "vortana: no usable display: platform "
    // qt6-wayland is not among the build's packages; where it is installed, the row
    // finds a compositor missing instead.
    QTest::newRow("a platform whose plugin is not installed")
        << QStringList{} << "wayland-egl"
        << ""
        << "wayland-egl, its Qt plugin is not installed; check that the package qt6-wayland";
    QTest::newRow("no frame buffer") << QStringList{} << "linuxfb"
                                     << ""
                                     << "linuxfb, device /dev/fb0: No such file or directory";
    QTest::newRow("another frame buffer, missing")
        << QStringList{} << "linuxfb:fb={home}/fb1"
        << ""
        << "linuxfb, device {home}/fb1: No such file or directory";
    QTest::newRow("a device that is no frame buffer")
        << QStringList{} << "linuxfb:fb=/dev/null"
        << ""
        << "linuxfb, device /dev/null: not a frame buffer";
    QTest::newRow("-platform wins over the environment")
        << QStringList{"-platform", "linuxfb:fb={home}/fb1"} << "offscreen"
        << ""
        << "linuxfb, device {home}/fb1: No such file or directory";
    QTest::newRow("X without DISPLAY") << QStringList{} << "xcb"
                                       << ""
                                       << "xcb, no X display (DISPLAY is not set)";
    QTest::newRow("an X server that is not there") << QStringList{} << "xcb"
                                                   << ":4093"
                                                   << "xcb, could not connect to display :4093";
    QTest::newRow("Wayland without a compositor")
        << QStringList{} << "wayland"
        << ""
        << "wayland, device {home}/wayland-vortana: no compositor listens there";
}

void TestKiosk::noUsableDisplayIsOneLineAndAnExitStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, says);
    if (platform == QLatin1String("linuxfb") && QFileInfo::exists(QStringLiteral("/dev/fb0")))
        QSKIP("this machine has a frame buffer");
    Kiosk kiosk;
    QVERIFY(kiosk.prepareHome());
    const auto inHome = [&](QString text) {
        return text.replace(QLatin1String("{home}"), kiosk.home.path());
    };
    arguments.replaceInStrings(QStringLiteral("{home}"), kiosk.home.path());
    kiosk.start(arguments, {},
                {{"QT_QPA_PLATFORM", inHome(platform)},
                 {"DISPLAY", display},
                 {"XDG_RUNTIME_DIR", kiosk.home.path()},
                 {"WAYLAND_DISPLAY", "wayland-vortana"},
                 {"XDG_SESSION_TYPE", ""}});
    QCOMPARE(kiosk.finished(), 3);
    const QStringList lines = kiosk.errors().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith("vortana: no usable display: platform " + inHome(says)),
             qPrintable(lines.first()));
    QVERIFY(lines.first().contains(QLatin1String("check")));
}

QTEST_MAIN(TestKiosk)
#include "tst_kiosk.moc"
