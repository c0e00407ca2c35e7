#include "SimulatorThread.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTest>
#include <QThread>

using namespace vortana::ecusim;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Generous bounds: they only end a test that would otherwise hang.
constexpr int kTimeoutMs = 5000;

bool openPort(QSerialPort &port, const QString &path)
{
    port.setPortName(path);
    port.setBaudRate(QSerialPort::Baud9600);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    return port.open(QIODevice::ReadWrite);
}

void send(QSerialPort &port, const QByteArray &bytes, int pauseMs = 0)
{
    for (char b : bytes) {
        port.write(&b, 1);
        port.waitForBytesWritten(kTimeoutMs);
        if (pauseMs > 0)
            QThread::msleep(pauseMs);
    }
}

// Reads until n bytes have come or the bound has passed.
QByteArray readBytes(QSerialPort &port, qsizetype n)
{
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    while (got.size() < n && clock.elapsed() < kTimeoutMs) {
        if (port.bytesAvailable() == 0 && !port.waitForReadyRead(50))
            continue;
        got += port.read(n - got.size());
    }
    return got;
}

// Reads until the byte has come, keeping it, or the bound has passed.
QByteArray readThrough(QSerialPort &port, char last)
{
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    while (!got.endsWith(last) && clock.elapsed() < kTimeoutMs)
        got += readBytes(port, 1);
    return got;
}

// Everything that arrives within ms.
QByteArray readFor(QSerialPort &port, int ms)
{
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        port.waitForReadyRead(10);
        got += port.readAll();
    }
    return got;
}

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

} // namespace

class TestPtyServer : public QObject
{
    Q_OBJECT

private slots:
    void wakeProbeAndStream();
    void writeBatch_data();
    void writeBatch();
    void clientMayCloseAndReopen();
    void hangUpDropsTheLine();
    void stopsCleanly();
};

void TestPtyServer::wakeProbeAndStream()
{
    SimulatorThread sim;
    QString error;
    QVERIFY2(sim.start(&error), qPrintable(error));
    QVERIFY(sim.slavePath().startsWith(QStringLiteral("/dev/")));
    QSerialPort port;
    QVERIFY2(openPort(port, sim.slavePath()), qPrintable(port.errorString()));

    send(port, hex("FFFFEF"), 100);
    QCOMPARE(readBytes(port, 1), hex("10"));

    send(port, hex("5A"));
    QCOMPARE(readBytes(port, 1), hex("A5"));
    send(port, hex("0C"));
    QCOMPARE(readBytes(port, 1), hex("0C"));
    send(port, hex("30"));
    QCOMPARE(readBytes(port, 1), hex("CF"));

    send(port, hex("5A005A015A0CF0"), 25);
    QCOMPARE(readBytes(port, 6), hex("A500A501A50C"));
    QByteArray stream = readBytes(port, 5 * 20);
    for (int i = 0; i < 20; ++i) {
        const QByteArray frame = stream.mid(i * 5, 5);
        QCOMPARE(frame.left(2), hex("FF03"));
        const double rpm = (quint8(frame[2]) * 256 + quint8(frame[3])) * 12.5;
        QVERIFY2(rpm > 600 && rpm < 4500, qPrintable(QString::number(rpm)));
        const double volts = quint8(frame[4]) * 0.08;
        QVERIFY(volts > 13 && volts < 15);
    }

    // The stop byte: the frame under way is finished, then the answer, then quiet.
    send(port, hex("30"));
    stream += readThrough(port, char(0xCF));
    QVERIFY(stream.endsWith(char(0xCF)));
    QCOMPARE((stream.size() - 1) % 5, 0);
    for (qsizetype i = 0; i + 1 < stream.size(); i += 5)
        QCOMPARE(stream.mid(i, 2), hex("FF03"));
    QCOMPARE(readFor(port, 200), QByteArray());

    QVERIFY(sim.received().startsWith(hex("FFFFEF5A0C30")));
    QVERIFY(sim.received().endsWith(hex("5A005A015A0CF030")));
}

void TestPtyServer::writeBatch_data()
{
    QTest::addColumn<int>("batchMs");
    QTest::addColumn<bool>("bytesOnTheirOwn");
    QTest::newRow("0: every byte on its own, as a line delivers them") << 0 << true;
    QTest::newRow("5: a write for every 5 ms of bytes") << 5 << false;
}

void TestPtyServer::writeBatch()
{
    QFETCH(int, batchMs);
    QFETCH(bool, bytesOnTheirOwn);
    EcuOptions options;
    options.writeBatchMs = batchMs;
    SimulatorThread sim(options);
    QVERIFY(sim.start());
    QSerialPort port;
    QVERIFY(openPort(port, sim.slavePath()));
    send(port, hex("FFFFEF5A005A015A045A055A065A075A08F0"));

    // The stream arrives; the unit's own count of its writes tells how it wrote it:
    // every byte on its own, or whole batches of at least two bytes (a batch holds
    // what 5 ms of the line carry, more when the unit's thread runs late). A reader's
    // view of the writes depends on how often it runs, so it decides nothing.
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    while (got.size() < 300 && clock.elapsed() < kTimeoutMs) {
        if (port.waitForReadyRead(50))
            got += port.readAll();
    }
    QVERIFY(got.size() >= 300);
    // The unit counts a write once it returns, which its thread may do after the reader
    // already has the bytes.
    QTRY_VERIFY_WITH_TIMEOUT(sim.writes().bytes >= got.size(), kTimeoutMs);
    const PtyServer::Writes writes = sim.writes();
    if (bytesOnTheirOwn)
        QCOMPARE(writes.writes, writes.bytes);
    else
        QVERIFY2(2 * writes.writes <= writes.bytes,
                 qPrintable(
                     QStringLiteral("%1 writes of %2 bytes").arg(writes.writes).arg(writes.bytes)));
}

void TestPtyServer::clientMayCloseAndReopen()
{
    SimulatorThread sim;
    QVERIFY(sim.start());
    {
        QSerialPort port;
        QVERIFY(openPort(port, sim.slavePath()));
        send(port, hex("FFFFEF"));
        QCOMPARE(readBytes(port, 1), hex("10"));
    }
    // The program opens the port once for the scan and again for the stream.
    for (int round = 0; round < 3; ++round) {
        QSerialPort port;
        QVERIFY2(openPort(port, sim.slavePath()), qPrintable(port.errorString()));
        port.clear();
        send(port, hex("5A08"));
        QCOMPARE(readBytes(port, 2), hex("A508"));
        send(port, hex("F0"));
        QCOMPARE(readBytes(port, 3).left(2), hex("FF01"));
        send(port, hex("30"));
        QVERIFY(readThrough(port, char(0xCF)).endsWith(char(0xCF)));
    }
    QSerialPort port;
    QVERIFY(openPort(port, sim.slavePath()));
    send(port, hex("FFFFEF"));
    QCOMPARE(readThrough(port, 0x10), hex("10")); // a second wake-up is answered the same
}

void TestPtyServer::hangUpDropsTheLine()
{
    EcuOptions options;
    options.fault = Fault::HangUp;
    options.hangUpAfterFrames = 3;
    SimulatorThread sim(options);
    QVERIFY(sim.start());
    QSerialPort port;
    QVERIFY(openPort(port, sim.slavePath()));
    send(port, hex("FFFFEF5A0CF0"));

    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    auto lineDropped = [&port] {
        return port.error() == QSerialPort::ReadError || port.error() == QSerialPort::ResourceError;
    };
    while (!lineDropped() && clock.elapsed() < kTimeoutMs) {
        port.waitForReadyRead(20);
        got += port.readAll();
    }
    got += port.readAll();
    // A pseudo-terminal whose other end has gone reads as an I/O error.
    QVERIFY2(lineDropped(), qPrintable(port.errorString()));
    QCOMPARE(got.size(), 3 + 3 * 3);
    QCOMPARE(got.left(3), hex("10A50C"));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(got.mid(3 + i * 3, 2), hex("FF01"));
    QVERIFY(sim.hasHungUp());
}

void TestPtyServer::stopsCleanly()
{
    const int before = openDescriptors();
    for (int round = 0; round < 3; ++round) {
        SimulatorThread sim;
        QVERIFY(sim.start());
        QSerialPort port;
        QVERIFY(openPort(port, sim.slavePath()));
        send(port, hex("FFFFEF5A00F0"));
        QVERIFY(!readBytes(port, 10).isEmpty());
        sim.stop(); // mid-stream, with the client still attached
        QVERIFY(!sim.isRunning());
        QVERIFY(sim.slavePath().isEmpty());
        port.close();
    }
    QCOMPARE(openDescriptors(), before);
}

QTEST_GUILESS_MAIN(TestPtyServer)
#include "tst_pty.moc"
