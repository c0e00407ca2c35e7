/*
 * Runs the simulator executable as a child process and judges it from outside: the first line it
 * prints, its exit code, its error text, the link it leaves on disk and the bytes it answers over
 * a serial port. Tests that need a live unit call startSimulator, open the path or link it reports
 * and exchange a wake-up before they end the process. Tests that expect a refusal start the
 * process directly and wait for it to finish by itself. Each test has its own process, and a
 * temporary directory where it needs files, so the order of tests does not matter.
 */
#include "PortExchange.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

namespace {

constexpr int kTimeoutMs = 10'000; // only ends a test that would otherwise hang

// The path is a macro set by the build. It must expand to a string literal, since QStringLiteral
// works at compile time.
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
    // The output may arrive in pieces, so this polls until a whole line is there or the process
    // has ended. After an early end readLine gives an empty or partial text, which the callers'
    // checks on the path then reject.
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
    void endsWhenItsInputCloses();
    void replacesAStaleLink();
    void refusesToOverwriteAFile();
    void helpListsEveryOption();
    void rejectsBadValues();
    void replaysACapture();
    void refusesWhatCannotBeReplayed_data();
    void refusesWhatCannotBeReplayed();
};

// Each row is a signal that has to lead to the same orderly end.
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

    // The port is opened by the link's name and not by the terminal's path, so the answer 10 to
    // the wake-up shows that the link itself leads to the working unit.
    QSerialPort port(link);
    port.setBaudRate(QSerialPort::Baud9600);
    QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
    QCOMPARE(vortana::test::Exchange(port, "FFFFEF", 1), QByteArray::fromHex("10"));
    port.close();

    // A process that is gone has no id, and kill(0) would hit this test's own group.
    QVERIFY(process.state() == QProcess::Running && process.processId() > 0);
    ::kill(pid_t(process.processId()), signal);
    QVERIFY(process.waitForFinished(kTimeoutMs));
    // A process killed by an unhandled signal would be reported as CrashExit. NormalExit with code
    // 0 means the simulator caught the signal and left through its own cleanup.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    // Both checks are needed: exists() follows a link, so it is false for a link left behind whose
    // terminal is gone. Only isSymLink() notices such a leftover.
    QVERIFY(!QFileInfo(link).isSymLink());
    QVERIFY(!QFileInfo::exists(link));
}

// The unit a program starts for itself goes with it: the program's end closes the pipe.
void TestEcusimCli::endsWhenItsInputCloses()
{
    QProcess process;
    const QString path = startSimulator(process, {QStringLiteral("--end-with-stdin")});
    QVERIFY2(path.startsWith(QStringLiteral("/dev/")), qPrintable(path));
    // Bytes on its input are not an end; it keeps serving.
    process.write("anything\n");
    // Waits until the text has been handed to the pipe, so that the exchange below runs with input
    // already sent.
    QVERIFY(process.waitForBytesWritten(kTimeoutMs));
    QSerialPort port(path);
    QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
    QCOMPARE(vortana::test::Exchange(port, "FFFFEF", 1), QByteArray::fromHex("10"));

    // Closing the write channel gives the simulator end of file on its standard input. No signal
    // is sent here, so the exit can only come from that.
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(kTimeoutMs));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

void TestEcusimCli::replacesAStaleLink()
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("ecu"));
    // The target "gone" is never created, so the link dangles as one left by an earlier run would.
    // The simulator has to point it at its new terminal.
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
    // Closing flushes the text to disk before the simulator looks at the path. The same QFile is
    // opened again at the end to show that the content survived the refusal.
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
    // The last two entries are not options but pieces of the explanations: a sample course and a
    // permitted temperature range.
    for (const char *option :
         {"--registers",      "--fault",         "--wake",        "--ambient",
          "--seed",           "--reply-latency", "--late-delay",  "--bad-frame-every",
          "--garbage-bytes",  "--flood-bytes",   "--flood-after", "--hang-up-after",
          "--silent-for",     "--link",          "--trace",       "--replay",
          "--end-with-stdin", "--line-rate",     "--loop",        "--course",
          "08:hold:165",      "from -40 to 80"}) {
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
    // Bad arguments end with code 2, the same code that refused replays give further down.
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(process.readAllStandardOutput().isEmpty()); // no path for a unit that never ran
}

void TestEcusimCli::replaysACapture()
{
    // A unit that offered 00, 01 and 0C and streamed them: two frames.
    QTemporaryDir dir;
    QFile capture(dir.filePath(QStringLiteral("drive.txt")));
    QVERIFY(capture.open(QIODevice::WriteOnly));
    // Each line holds a time in seconds, a direction and bytes in hex: > goes to the unit, < comes
    // from it. In FF 03 0F A0 8C, FF opens the frame, 03 is the number of values, and 0F, A0 and
    // 8C belong to 00, 01 and 0C in the order requested.
    capture.write("0.000 > FF FF EF\n0.300 < 10\n"
                  "0.301 > 5A 00 5A 01 5A 0C F0\n"
                  "0.500 < A5 00 A5 01 A5 0C\n"
                  "0.520 < FF 03 0F A0 8C\n0.530 < FF 03 0F B4 8D\n");
    capture.close();
    QProcess process;
    const QString path = startSimulator(
        process, {QStringLiteral("--replay"), capture.fileName(), QStringLiteral("--loop")});
    QVERIFY2(path.startsWith(QStringLiteral("/dev/")), qPrintable(path));

    QSerialPort port(path);
    QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
    auto exchange = [&](const char *sent, qsizetype expected) {
        // A looping stream goes on after the answer.
        return vortana::test::Exchange(port, sent, expected).left(expected).toHex().toUpper();
    };
    // The last exchange asks for 0C and then 00. It expects four acknowledgement bytes and three
    // frames of four bytes: FF 02 8C 0F, FF 02 8D 0F, then FF 02 8C 0F again, because the capture
    // holds two frames and loops.
    QCOMPARE(exchange("FFFFEF", 1), QByteArray("10"));
    QCOMPARE(exchange("5A0C30", 3), QByteArray("A50CCF"));
    QCOMPARE(exchange("5A0230", 3), QByteArray("A5FECF")); // not in the capture
    // Re-ordered to the request, and round again.
    QCOMPARE(exchange("5A0C5A00F0", 4 + 3 * 4), QByteArray("A50CA500FF028C0FFF028D0FFF028C0F"));
    port.close();
    process.terminate();
    QVERIFY(process.waitForFinished(kTimeoutMs));
    QVERIFY(process.readAllStandardError().contains("registers offered: 00 01 0C"));
}

void TestEcusimCli::refusesWhatCannotBeReplayed_data()
{
    // The words CAPTURE, GARBAGE and PIPE in these rows are placeholders. The test swaps in real
    // paths, as its temporary directory does not exist yet when the rows are built. The second
    // column is text the error message must contain.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("why");
    QTest::newRow("missing file") << QStringList{"--replay", "/nonexistent/drive.txt"}
                                  << QByteArray("/nonexistent/drive.txt");
    QTest::newRow("loop without a capture") << QStringList{"--loop"} << QByteArray("--replay");
    QTest::newRow("registers of its own")
        << QStringList{"--replay", "CAPTURE", "--registers", "all"} << QByteArray("--registers");
    QTest::newRow("not a capture") << QStringList{"--replay", "GARBAGE"} << QByteArray("line 1");
    // Neither ever ends: one would fill the memory, the other wait in its open.
    QTest::newRow("a device") << QStringList{"--replay", "/dev/zero"}
                              << QByteArray("/dev/zero: not a regular file");
    QTest::newRow("a pipe nobody writes to")
        << QStringList{"--replay", "PIPE"} << QByteArray("pipe: not a regular file");
}

void TestEcusimCli::refusesWhatCannotBeReplayed()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, why);
    QTemporaryDir dir;
    // The file closes when the lambda returns, so its bytes are on disk before the simulator
    // starts.
    auto write = [&](const char *name, const QByteArray &bytes) {
        QFile file(dir.filePath(QLatin1String(name)));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    };
    // replaceInStrings changes just the arguments that contain the placeholder, so rows without
    // one pass through untouched.
    args.replaceInStrings(QStringLiteral("CAPTURE"), write("ok.txt", "0 < A5 08 FF 01 50\n"));
    args.replaceInStrings(QStringLiteral("GARBAGE"), write("bad.txt", "hello world\n"));
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody
    // does here. The simulator must therefore recognise it before such an open.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    args.replaceInStrings(QStringLiteral("PIPE"), pipe);
    QProcess process;
    process.start(executable(), args);
    QVERIFY(process.waitForFinished(kTimeoutMs));
    QCOMPARE(process.exitCode(), 2);
    // Standard output carries the terminal's path, so a refused start must leave it empty; the
    // reason goes to standard error.
    QVERIFY(process.readAllStandardOutput().isEmpty());
    const QByteArray error = process.readAllStandardError();
    QVERIFY2(error.contains(why), error.constData());
}

QTEST_GUILESS_MAIN(TestEcusimCli)
#include "tst_cli.moc"
