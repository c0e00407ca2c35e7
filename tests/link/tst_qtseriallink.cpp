// The real QSerialPort channel against the master side of a pseudo-terminal.
#include "PortMap.h"
#include "QtSerialLink.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace vortana;

namespace {

// The far end of the cable: the master side of a raw pseudo-terminal.
class PtyPeer
{
public:
    PtyPeer()
    {
        char name[256] = {};
        int slave = -1;
        if (openpty(&m_master, &slave, name, nullptr, nullptr) != 0)
            return;
        termios tio{};
        tcgetattr(slave, &tio);
        cfmakeraw(&tio);
        tcsetattr(slave, TCSANOW, &tio);
        m_slavePath = QString::fromLocal8Bit(name);
        m_keepSlave = slave; // keeps the master readable while the channel is closed
    }
    ~PtyPeer()
    {
        if (m_master >= 0)
            ::close(m_master);
        if (m_keepSlave >= 0)
            ::close(m_keepSlave);
    }
    void hangUp()
    {
        ::close(m_master);
        ::close(m_keepSlave);
        m_master = m_keepSlave = -1;
    }
    bool ok() const { return m_master >= 0 && !m_slavePath.isEmpty(); }
    QString slavePath() const { return m_slavePath; }

    void write(const QByteArray &bytes)
    {
        QCOMPARE_GE(::write(m_master, bytes.data(), bytes.size()), 0);
    }

    // Reads until count bytes came or the time is up.
    QByteArray read(int count, int timeoutMs = 2000)
    {
        QByteArray got;
        QElapsedTimer t;
        t.start();
        while (got.size() < count && t.elapsed() < timeoutMs) {
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0 && (p.revents & POLLIN)) {
                char buf[512];
                const ssize_t n = ::read(m_master, buf, sizeof buf);
                if (n > 0)
                    got.append(buf, n);
            }
        }
        return got;
    }

private:
    int m_master = -1;
    int m_keepSlave = -1;
    QString m_slavePath;
};

QByteArray everyByte()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    return all;
}

// Collects what the channel delivers within the time.
QByteArray drain(link::QtSerialLink &link, int count, int timeoutMs = 3000)
{
    QByteArray got;
    QElapsedTimer t;
    t.start();
    while (got.size() < count && t.elapsed() < timeoutMs) {
        link.waitForBytes(50);
        if (const auto bytes = link.read())
            got += *bytes;
    }
    return got;
}

// Runs the event loop as the program does until done() or the time is up.
// QTRY_COMPARE sleeps between its turns of the loop, which makes every timer
// late by up to 10 ms, and a pause's end is timed to the millisecond.
bool runUntil(const std::function<bool()> &done, int timeoutMs = 5000)
{
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    look.start(1);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

} // namespace

class TestQtSerialLink : public QObject
{
    Q_OBJECT

private slots:
    void everyByteValueTravelsUnchangedBothWays()
    {
        PtyPeer peer;
        if (!peer.ok())
            QSKIP("no pseudo-terminal available");
        PortMap map;
        map.setOverride(peer.slavePath());
        link::QtSerialLink link([&](int port) { return map.deviceFor(port); });
        QVERIFY(link.open());
        QVERIFY(link.isOpen());

        QVERIFY(link.send(everyByte()));
        QCOMPARE(peer.read(256), everyByte());

        peer.write(everyByte());
        QCOMPARE(drain(link, 256), everyByte());
    }

    void waitingCountReadLengthAndDiscard()
    {
        PtyPeer peer;
        if (!peer.ok())
            QSKIP("no pseudo-terminal available");
        link::QtSerialLink link([&](int) { return peer.slavePath(); });
        QVERIFY(link.open());

        peer.write(QByteArray::fromHex("FF1005"));
        QVERIFY(link.waitForBytes(2000));
        QTRY_COMPARE(link.waitingCount().value_or(-1), 3);

        link.setReadLength(1);
        QCOMPARE(link.read().value(), QByteArray::fromHex("FF"));
        QCOMPARE(link.waitingCount().value_or(-1), 2);

        QVERIFY(link.discard());
        QCOMPARE(link.waitingCount().value_or(-1), 0);
        QCOMPARE(link.read().value(), QByteArray());
    }

    void notificationIsRaisedAgainUntilTheBacklogDrains()
    {
        PtyPeer peer;
        if (!peer.ok())
            QSKIP("no pseudo-terminal available");
        link::QtSerialLink link([&](int) { return peer.slavePath(); });
        QVERIFY(link.open());
        link.setReadLength(1);

        QByteArray got;
        connect(&link, &link::SerialLink::receiveNotification, this, [&] {
            QCOMPARE(link.eventCode(), link::SerialLink::kDataReceived);
            got += link.read().value_or(QByteArray());
        });
        link.setReceiveThreshold(1);
        peer.write(QByteArray::fromHex("FF03A1B2C3"));
        QTRY_COMPARE(got, QByteArray::fromHex("FF03A1B2C3"));

        // Threshold 0: bytes wait without notifications.
        link.setReceiveThreshold(0);
        QSignalSpy spy(&link, &link::SerialLink::receiveNotification);
        peer.write(QByteArray::fromHex("55"));
        QTRY_COMPARE(link.waitingCount().value_or(-1), 1);
        QTest::qWait(50);
        QCOMPARE(spy.count(), 0);
    }

    // Told how many bytes the receiver needs, the channel lets the driver
    // gather them and wakes once: nothing is heard of fewer, all of them come
    // with a notification each once they are there, a line that stays short
    // hands over what it has anyway, and a wait of the channel's own sees a
    // single byte again.
    void gathersTheBytesWantedBeforeWaking()
    {
        PtyPeer peer;
        if (!peer.ok())
            QSKIP("no pseudo-terminal available");
        link::QtSerialLink link([&](int) { return peer.slavePath(); });
        QVERIFY(link.open());
        link.setReadLength(1);
        QByteArray got;
        int notifications = 0;
        connect(&link, &link::SerialLink::receiveNotification, this, [&] {
            ++notifications;
            got += link.read().value_or(QByteArray());
            link.setBytesWanted(200);
        });
        link.setReceiveThreshold(1);
        peer.write(QByteArray(1, 'a'));
        QTRY_COMPARE(got, QByteArray("a"));
        QCOMPARE(link.bytesGathered(), 200);
        QVERIFY(link.pausesWhileBytesCannotCome());

        const QByteArray rest(199, 'b');
        peer.write(rest.left(150));
        QTest::qWait(100); // well inside the bytes' own time at 9600 baud
        QCOMPARE(got, QByteArray("a"));
        peer.write(rest.mid(150));
        QTRY_COMPARE(got, "a" + rest);
        QCOMPARE(notifications, 200);

        // All 200 wanted at once, faster than 9600 baud could bring them: the
        // pause that waited for them is the last one for this peer.
        QVERIFY(link.pausesWhileBytesCannotCome());
        const QByteArray burst(200, 'x');
        peer.write(burst);
        QVERIFY(runUntil([&] { return got == "a" + rest + burst; }));
        QVERIFY(!link.pausesWhileBytesCannotCome());
        QCOMPARE(notifications, 400);

        // Short of the count: handed over within the time the bytes would
        // take and the slack.
        peer.write(QByteArray("cde"));
        QTRY_COMPARE_WITH_TIMEOUT(got, "a" + rest + burst + "cde", 5000);
        QCOMPARE(notifications, 403);

        // A caller that waits on its own is woken by one byte.
        QCOMPARE(link.bytesGathered(), 200);
        link.setReceiveThreshold(0);
        peer.write(QByteArray("f"));
        QVERIFY(link.waitForBytes(5000));
        QCOMPARE(link.bytesGathered(), 1);
        QCOMPARE(link.read().value_or(QByteArray()), QByteArray("f"));
    }

    // The program held up while a frame comes at the line's pace (a disk write,
    // a busy computer): the pause ends late and finds the whole frame there,
    // yet no more than 9600 baud carried meanwhile, so pauses go on. A peer
    // that is faster than the line is caught and left unpaused for a while,
    // then checked again.
    void aStallIsNoFasterPeer()
    {
        PtyPeer peer;
        if (!peer.ok())
            QSKIP("no pseudo-terminal available");
        link::QtSerialLink link([&](int) { return peer.slavePath(); });
        QVERIFY(link.open());
        link.setReadLength(1);
        QByteArray got;
        connect(&link, &link::SerialLink::receiveNotification, this, [&] {
            got += link.read().value_or(QByteArray());
            link.setBytesWanted(21);
        });
        link.setReceiveThreshold(1);
        peer.write(QByteArray(1, 'a'));
        QTRY_COMPARE(got, QByteArray("a"));
        QVERIFY(link.pausesWhileBytesCannotCome());

        // 21 bytes at 9600 baud, while this thread runs no event for 80 ms.
        const QByteArray frame(21, 'f');
        std::thread line([&] {
            for (char byte : frame) {
                std::this_thread::sleep_for(std::chrono::microseconds(1042));
                peer.write(QByteArray(1, byte));
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        line.join();
        QTRY_COMPARE(got, "a" + frame);
        QVERIFY(link.pausesWhileBytesCannotCome());

        // Eight frames in one write, while the pause for the first is under way: faster
        // than the line. So many that the line could not have carried them even if
        // this thread is held up for a good part of their line time (a busy machine,
        // an emulator), so the verdict holds on any machine.
        const QByteArray burst = frame.repeated(8);
        peer.write(burst);
        QVERIFY(runUntil([&] { return got == "a" + frame + burst; }));
        QVERIFY(!link.pausesWhileBytesCannotCome());
        QTRY_VERIFY_WITH_TIMEOUT(link.pausesWhileBytesCannotCome(),
                                 link::QtSerialLink::kPausesOffMs + 1000);
    }

    void portNumberIsFixedWhileOpenAndLimitedToFour()
    {
        PtyPeer peer;
        if (!peer.ok())
            QSKIP("no pseudo-terminal available");
        link::QtSerialLink link([&](int) { return peer.slavePath(); });
        QVERIFY(!link.setPortNumber(0));
        QVERIFY(!link.setPortNumber(5));
        QVERIFY(link.setPortNumber(3));
        QVERIFY(link.open());
        QVERIFY(!link.setPortNumber(2));
        QCOMPARE(link.portNumber(), 3);
        link.close();
        QVERIFY(link.setPortNumber(2));
    }

    void aHangUpClosesTheChannel()
    {
        PtyPeer peer;
        if (!peer.ok())
            QSKIP("no pseudo-terminal available");
        link::QtSerialLink link([&](int) { return peer.slavePath(); });
        QVERIFY(link.open());
        link.setReceiveThreshold(1);
        peer.hangUp();
        // The line is gone: the channel says so instead of reporting errors forever.
        QTRY_VERIFY(!link.isOpen());
        QVERIFY(!link.send(QByteArray(1, '\x30')));
        QVERIFY(!link.read().has_value());
    }

    void aMissingDeviceFailsCleanly()
    {
        link::QtSerialLink link([](int) { return QStringLiteral("/dev/vortana-no-such-port"); });
        QVERIFY(!link.open());
        QVERIFY(!link.isOpen());
        QVERIFY(!link.send(QByteArray(1, '\x30')));
        QVERIFY(!link.read().has_value());
        QVERIFY(!link.waitingCount().has_value());
        QVERIFY(!link.discard());
        QVERIFY(!link.waitForBytes(10));
    }

    void portsMapThroughLocalIniWithFallbacks()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("Local.Ini"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Ports]\r\nCOM2=/dev/ttyACM0\r\ncom3 = /dev/serial0\r\n");
        f.close();
        PortMap map(ini);
        QCOMPARE(map.deviceFor(1), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(map.deviceFor(2), QStringLiteral("/dev/ttyACM0"));
        QCOMPARE(map.deviceFor(3), QStringLiteral("/dev/serial0"));
        QCOMPARE(map.deviceFor(4), QStringLiteral("/dev/ttyUSB3"));
        QCOMPARE(map.deviceFor(5), QString());
        map.setOverride(QStringLiteral("/dev/pts/9"));
        QCOMPARE(map.deviceFor(1), QStringLiteral("/dev/pts/9"));
    }
};

QTEST_GUILESS_MAIN(TestQtSerialLink)
#include "tst_qtseriallink.moc"
