#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

constexpr int kTimeoutMs = 10'000; // only ends a test that would otherwise hang

QString executable()
{
    return QStringLiteral(ECUSIM_EXECUTABLE);
}

// Starts the simulator and returns the first line it prints, the terminal's path.
QString startSimulator(QProcess &process, const QStringList &args)
{
    process.start(executable(), args);
    if (!process.waitForStarted(kTimeoutMs))
        return {};
    while (!process.canReadLine() && process.state() == QProcess::Running)
        process.waitForReadyRead(100);
    return QString::fromLocal8Bit(process.readLine()).trimmed();
}

} // namespace

class TestEcusimCli : public QObject
{
    Q_OBJECT

private slots:
    void servesThroughTheLinkAndCleansUp_data();
    void servesThroughTheLinkAndCleansUp();
    void replacesAStaleLink();
    void refusesToOverwriteAFile();
    void helpListsEveryOption();
    void rejectsBadValues();
};

void TestEcusimCli::servesThroughTheLinkAndCleansUp_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("terminated") << int(SIGTERM);
    QTest::newRow("interrupted") << int(SIGINT);
}

void TestEcusimCli::servesThroughTheLinkAndCleansUp()
{
    QFETCH(int, signal);
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("ecu"));
    QProcess process;
    const QString path = startSimulator(process, {QStringLiteral("--link"), link});
    QVERIFY2(path.startsWith(QStringLiteral("/dev/")), qPrintable(path));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), path);

    QSerialPort port(link);
    port.setBaudRate(QSerialPort::Baud9600);
    QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
    port.write(QByteArray::fromHex("FFFFEF"));
    port.waitForBytesWritten(kTimeoutMs);
    QByteArray answer;
    for (int i = 0; i < 50 && answer.isEmpty(); ++i) {
        port.waitForReadyRead(100);
        answer += port.readAll();
    }
    QCOMPARE(answer, QByteArray::fromHex("10"));
    port.close();

    ::kill(pid_t(process.processId()), signal);
    QVERIFY(process.waitForFinished(kTimeoutMs));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(!QFileInfo(link).isSymLink());
    QVERIFY(!QFileInfo::exists(link));
}

void TestEcusimCli::replacesAStaleLink()
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("ecu"));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), link));
    QProcess process;
    const QString path = startSimulator(process, {QStringLiteral("--link"), link});
    QVERIFY(!path.isEmpty());
    QCOMPARE(QFileInfo(link).symLinkTarget(), path);
    process.terminate();
    QVERIFY(process.waitForFinished(kTimeoutMs));
}

void TestEcusimCli::refusesToOverwriteAFile()
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("ecu"));
    QFile file(link);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();

    QProcess process;
    process.start(executable(), {QStringLiteral("--link"), link});
    QVERIFY(process.waitForFinished(kTimeoutMs));
    QVERIFY(process.exitCode() != 0);
    QVERIFY(process.readAllStandardError().contains("not a symbolic link"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("keep me"));
}

void TestEcusimCli::helpListsEveryOption()
{
    QProcess process;
    process.start(executable(), {QStringLiteral("--help")});
    QVERIFY(process.waitForFinished(kTimeoutMs));
    const QByteArray help = process.readAllStandardOutput();
    for (const char *option :
         {"--registers", "--fault", "--wake", "--ambient", "--seed", "--reply-latency",
          "--late-delay", "--bad-frame-every", "--garbage-bytes", "--flood-bytes", "--flood-after",
          "--hang-up-after", "--link", "--trace"}) {
        QVERIFY2(help.contains(option), option);
    }
    for (const char *fault :
         {"silent", "wrong-wake", "late", "garbage", "wrong-length", "flood", "hang-up"})
        QVERIFY2(help.contains(fault), fault);
}

void TestEcusimCli::rejectsBadValues()
{
    QProcess process;
    process.start(executable(), {QStringLiteral("--fault"), QStringLiteral("sometimes")});
    QVERIFY(process.waitForFinished(kTimeoutMs));
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(process.readAllStandardOutput().isEmpty()); // no path for a unit that never ran
}

QTEST_GUILESS_MAIN(TestEcusimCli)
#include "tst_cli.moc"
