/*
 * Checks that serial traffic recorded to a text file reads back as it was sent and received. Most
 * tests put a CaptureLink in front of a fake channel: calls pass through it to the fake, and the
 * bytes that go by are recorded in a CaptureFile under the time of a shared fake clock. The tests
 * move that clock themselves, which makes the expected line times exact. Results are read from the
 * file, where a line appears once it can grow no more or the capture is closed.
 */
#include "Capture.h"
#include "CaptureFile.h"
#include "CaptureLink.h"
#include "EcuModel.h"
#include "FakeClock.h"
#include "FakeSerialLink.h"
#include "FullDisk.h"
#include "WireDrive.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vortana;
using namespace vortana::capture;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Opens the file afresh on each call, so a test sees what has reached the file and not what the
// capture still holds back.
QByteArray contents(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The lines of a capture that carry bytes.
QStringList byteLines(const QByteArray &text)
{
    QStringList lines;
    for (const QByteArray &line : text.split('\n')) {
        // Lines starting with # are notes, such as the one for an opened port. The empty piece is
        // what split() leaves after the final newline.
        if (!line.isEmpty() && !line.startsWith('#'))
            lines << QString::fromLatin1(line);
    }
    return lines;
}

// A capture on a fake clock, recording a fake channel.
struct Rig
{
    // The order of the members matters: they are built from top to bottom, so the clock exists
    // before the capture and the channel that use it, and the link, which needs both, comes last
    // and is destroyed first.
    QTemporaryDir dir;
    test::FakeClock clock;
    CaptureFile capture{clock};
    test::FakeSerialLink *fake = new test::FakeSerialLink(&clock);
    CaptureLink link{fake, &capture};

    Rig() { QVERIFY(capture.open(path())); }
    QString path() const { return dir.filePath(QStringLiteral("capture.txt")); }
};

} // namespace

// Qt Test runs the private slots in the order declared. lines_data() is not a test of its own: it
// supplies the rows, and lines() runs once for each.
class TestWriter : public QObject
{
    Q_OBJECT

private slots:
    void readerGetsBackADrive();
    void lines_data();
    void lines();
    void lineReachesTheFileWhenItCanGrowNoMore();
    void discardedBytesAreRecordedNotThoseLeftAtTheClose();
    void passesEverythingThrough();
    void aCaptureThatCannotBeWrittenLeavesTheLinkAlone();
    void aFullDiskEndsTheCaptureOnAWholeLine();
};

void TestWriter::readerGetsBackADrive()
{
    // A unit on the far end of the fake channel, answering in time.
    Rig rig;
    ecusim::EcuOptions options;
    options.offered = *ecusim::ParseRegisterList(QStringLiteral("00,01,08,0C"));
    ecusim::EcuModel unit(options);
    QByteArray unitSent;
    // The unit takes each request at the clock's present time but answers nothing here. Its
    // answers wait until the clock moves.
    rig.fake->setResponder([&](test::FakeSerialLink &, const QByteArray &sent) {
        unit.receive(sent, rig.clock.nowMs());
    });
    // Each advance of the clock hands over the answers due by then. The copy in unitSent is what
    // the capture's received bytes are compared with later.
    rig.clock.onAdvance = [&](qint64 now) {
        const QByteArray due = unit.takeDue(now);
        unitSent += due;
        rig.fake->feed(due);
    };

    test::WireDrive drive{rig.link, rig.clock, 25};
    QVERIFY(rig.link.open());
    rig.link.sendByte(0x30);
    QVERIFY(drive.wake());
    QCOMPARE(drive.scan(), (QList<int>{0x00, 0x01, 0x08, 0x0C}));
    const QByteArray wire = drive.stream({0x00, 0x01, 0x08, 0x0C}, 500);
    rig.link.close();
    rig.capture.close();

    QString error;
    const QByteArray text = contents(rig.path());
    const auto chunks = ParseCaptureText(text, &error);
    QVERIFY2(chunks, qPrintable(error));
    QByteArray sent, received;
    qint64 last = 0;
    // Joining the chunks by direction removes the line breaks, so the comparison below does not
    // depend on how the bytes were split into lines. Equal times are allowed, as both directions
    // can speak in the same millisecond.
    for (const CaptureChunk &c : *chunks) {
        (c.direction == WireDirection::ToUnit ? sent : received) += c.bytes;
        QVERIFY(c.atMs >= last);
        last = c.atMs;
    }
    // Every byte both ways, in order.
    QCOMPARE(sent, rig.fake->written());
    QCOMPARE(received, unitSent);
    QVERIFY(received.startsWith(hex("10A500CFA501CF")));

    const Capture capture = CaptureFromChunks(*chunks);
    QCOMPARE(capture.offered.to_string(), options.offered.to_string());
    QCOMPARE(capture.streams.size(), 1);
    QCOMPARE(capture.streams[0].registers, (QList<quint8>{0x00, 0x01, 0x08, 0x0C}));
    const QList<QByteArray> frames = test::FramesIn(wire, 4);
    // Without this, two empty results would pass the comparison of the frame counts.
    QVERIFY(frames.size() > 10);
    QCOMPARE(capture.frameCount(), frames.size());
    QCOMPARE(capture.streams[0].frames.last().data, frames.last());
    QVERIFY(text.contains("# 0.000 port 1 opened\n"));
    QVERIFY(text.endsWith(" port 1 closed\n"));
}

void TestWriter::lines_data()
{
    // Steps: milliseconds to wait, then > or < and the bytes.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("a new line for each direction")
        << QStringList{"0 > 5A", "25 < A5", "1 > 0C", "0 < 0C"}
        << QStringList{"0.000 > 5A", "0.025 < A5", "0.026 > 0C", "0.026 < 0C"};
    // 25 bytes, 00 to 18 in hex: the first 24 fill a line, and the last goes to a second line with
    // the same time.
    QTest::newRow("twenty-four bytes to a line")
        << QStringList{"1234 < 000102030405060708090A0B0C0D0E0F101112131415161718"}
        << QStringList{
               "1.234 < 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17",
               "1.234 < 18"};
    // An FF from the unit that begins a frame begins a line. The second frame arrives in two
    // pieces, at 1 and 2 ms, yet stays on one line under the time of its first byte, 0.001.
    QTest::newRow("a frame to a line")
        << QStringList{"0 < A50C", "1 < FF0150FF01", "1 < 51FF", "0 > FF"}
        << QStringList{"0.000 < A5 0C", "0.001 < FF 01 50", "0.001 < FF 01 51", "0.002 < FF",
                       "0.002 > FF"};
    // The span counts from the first byte of the line, not from the latest: the byte at 50 ms
    // still joins the line begun at 0, the one at 51 ms does not.
    QTest::newRow("bytes within the span share a line")
        << QStringList{"0 > 5A", "25 > 00", "25 > 5A", "1 > 01"}
        << QStringList{"0.000 > 5A 00 5A", "0.051 > 01"};
    QTest::newRow("pauses of the wake-up show")
        << QStringList{"0 > FF", "100 > FF", "100 > EF", "102 < 10"}
        << QStringList{"0.000 > FF", "0.100 > FF", "0.200 > EF", "0.302 < 10"};
    QTest::newRow("minutes into a drive")
        << QStringList{"754321 < FF"} << QStringList{"754.321 < FF"};
}

void TestWriter::lines()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    test::FakeClock clock;
    CaptureFile capture(clock);
    QVERIFY(capture.open(dir.filePath(QStringLiteral("c.txt"))));
    for (const QString &step : steps) {
        const QStringList parts = step.split(' ');
        // The wait comes before the bytes, so they are recorded at the time after it: "25 < A5"
        // following a step at 0 gives 0.025.
        clock.advance(parts[0].toInt());
        capture.record(parts[1] == ">" ? WireDirection::ToUnit : WireDirection::FromUnit,
                       QByteArray::fromHex(parts[2].toLatin1()));
    }
    // Closing writes out the last line, which could still have grown.
    capture.close();
    QCOMPARE(byteLines(contents(dir.filePath(QStringLiteral("c.txt")))), lines);
}

void TestWriter::lineReachesTheFileWhenItCanGrowNoMore()
{
    Rig rig;
    QVERIFY(rig.link.open());
    rig.link.sendByte(0x5A);
    // Nothing is in the file yet, because another byte within the span would join this line.
    QCOMPARE(byteLines(contents(rig.path())), QStringList());

    // A blocked handshake runs no events: any call on the channel writes the line.
    rig.clock.advance(kLineSpanMs + 1);
    rig.link.waitingCount();
    QCOMPARE(byteLines(contents(rig.path())), QStringList{"0.000 > 5A"});

    // With the event loop running, the timer does it.
    rig.link.sendByte(0x30);
    rig.clock.advance(kLineSpanMs + 1);
    // The line is old enough by the fake clock, but the timer runs in real time, so the check
    // repeats while events are processed, for up to five timer periods.
    QTRY_COMPARE_WITH_TIMEOUT(byteLines(contents(rig.path())).size(), 2, CaptureFile::kTimerMs * 5);
    QVERIFY(contents(rig.path()).endsWith('\n')); // whole lines only
}

void TestWriter::discardedBytesAreRecordedNotThoseLeftAtTheClose()
{
    Rig rig;
    QVERIFY(rig.link.open());
    rig.link.setReadLength(1);
    rig.fake->feed(hex("A50C"));
    // A5 0C was never read, yet it reached the computer, so discarding records it. The read length
    // of 1 must survive the call.
    QVERIFY(rig.link.discard());
    QCOMPARE(rig.link.readLength(), 1);
    QCOMPARE(rig.link.waitingCount(), std::optional<int>(0));
    rig.clock.advance(10);
    rig.fake->feed(hex("FF03"));
    // With a read length of 1 only FF is taken. The 03 stays waiting and is lost at the close, so
    // it must not show in the capture.
    QCOMPARE(rig.link.read().value_or("none"), hex("FF"));
    rig.link.close();
    QVERIFY(!rig.link.isOpen());
    rig.capture.close();
    QCOMPARE(byteLines(contents(rig.path())), (QStringList{"0.000 < A5 0C", "0.010 < FF"}));
}

void TestWriter::passesEverythingThrough()
{
    Rig rig;
    QVERIFY(rig.link.setPortNumber(3));
    QCOMPARE(rig.fake->portNumber(), 3);
    QVERIFY(rig.link.open());
    QVERIFY(!rig.link.setPortNumber(2)); // refused while open, as by the channel itself
    rig.link.setReceiveThreshold(1);
    QCOMPARE(rig.fake->receiveThreshold(), 1);

    QSignalSpy notified(&rig.link, &link::SerialLink::receiveNotification);
    rig.link.setReadLength(1);
    rig.fake->feed(hex("FF0301"));
    QVERIFY(notified.wait(1000));
    QCOMPARE(rig.link.eventCode(), link::SerialLink::kDataReceived);
    QCOMPARE(rig.link.read().value_or("none"), hex("FF"));

    // From here the fake fails: first the next send, then the whole channel. The link must report
    // both as its own failures, and the capture must note the byte that was not sent.
    rig.fake->failSendsAfter(0);
    QVERIFY(!rig.link.send(hex("30")));
    rig.fake->vanish();
    QVERIFY(!rig.link.read());
    QVERIFY(!rig.link.waitingCount());
    rig.capture.close();
    const QByteArray text = contents(rig.path());
    QVERIFY2(text.contains(" send failed: 30\n"), text.constData());
    QVERIFY(!rig.fake->written().contains('\x30'));
}

void TestWriter::aCaptureThatCannotBeWrittenLeavesTheLinkAlone()
{
    test::FakeClock clock;
    CaptureFile full(clock);
    QString error;
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full to stand for a full disk");
    // On Linux /dev/full opens without error and refuses every write, so open() can fail here only
    // by writing something and checking the result.
    QVERIFY(!full.open(QStringLiteral("/dev/full"), &error));
    QVERIFY(full.failed());
    QVERIFY(!error.isEmpty());

    auto *fake = new test::FakeSerialLink(&clock);
    // The capture has already failed, and the link must still carry bytes both ways.
    CaptureLink link(fake, &full);
    QVERIFY(link.open());
    QVERIFY(link.sendByte(0x5A));
    fake->feed(hex("A5"));
    QCOMPARE(link.read().value_or("none"), hex("A5"));
    QCOMPARE(fake->written(), hex("5A"));

    QTemporaryDir dir;
    CaptureFile nowhere(clock);
    QVERIFY(!nowhere.open(dir.filePath(QStringLiteral("no/such/folder/c.txt")), &error));
}

void TestWriter::aFullDiskEndsTheCaptureOnAWholeLine()
{
    // The disk fills while the capture's last block still has room for some bytes:
    // the line that does not fit is taken back whole, and nothing follows it.
    test::FullDisk disk;
    if (!disk.mounted())
        QSKIP(disk.reason());
    test::FakeClock clock;
    CaptureFile capture(clock);
    const QString path = disk.filePath(QStringLiteral("drive.txt"));
    QVERIFY(capture.open(path));
    QVERIFY(disk.fill());
    // Each record begins with FF and so makes a line of its own, about 20 characters long. 400 of
    // them come to some 8000, and the loop ends at the first failed write.
    for (int i = 0; i < 400 && !capture.failed(); ++i) {
        capture.record(WireDirection::FromUnit, hex("FF0400") + char(i));
        clock.advance(20);
        capture.poll();
    }
    QVERIFY(capture.failed());
    capture.close();
    const QByteArray text = contents(path);
    QVERIFY(text.endsWith('\n'));
    QVERIFY2(ParseCaptureText(text), text.right(200).constData());
    // Some lines must have been written before the failure, or the checks above would prove
    // little.
    QVERIFY(byteLines(text).size() > 10);
}

// No window system is needed, but the application object is: the capture's timer and the receive
// notification depend on its event loop.
QTEST_GUILESS_MAIN(TestWriter)
#include "tst_writer.moc"
