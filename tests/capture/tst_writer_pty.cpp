#include "Capture.h"
#include "CaptureFile.h"
#include "CaptureLink.h"
#include "CaptureReplay.h"
#include "Clock.h"
#include "QtSerialLink.h"
#include "SimulatorThread.h"
#include "WireDrive.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vortana;
using namespace vortana::capture;
using vortana::ecusim::SimulatorThread;

namespace {

// Every register with a gauge of its own, and the second bytes of the two-byte ones.
const QList<int> kRequested = {0x00, 0x01, 0x08, 0x0B, 0x0C, 0x11, 0x14, 0x15};

struct Drive
{
    QList<int> offered;
    QByteArray wire; // the unit's answers to the request and its frames
};

// The wake-up, the scan and a stream on a channel.
Drive driveOn(link::SerialLink *link, Clock &clock, int streamMs)
{
    Drive drive;
    if (!link->open())
        return drive;
    test::WireDrive wire{*link, clock, 0};
    if (!wire.wake())
        return drive;
    drive.offered = wire.scan();
    drive.wire = wire.stream(kRequested, streamMs);
    link->close();
    return drive;
}

} // namespace

class TestWriterPty : public QObject
{
    Q_OBJECT

private slots:
    void recordedDriveReplaysTheSame();
};

void TestWriterPty::recordedDriveReplaysTheSame()
{
    SimulatorThread car;
    QString error;
    if (!car.start(&error))
        QSKIP(qPrintable("no pseudo-terminal can be opened on this machine: " + error));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drive.txt"));
    SystemClock clock;

    // A short drive against the simulated car, recorded.
    CaptureFile capture(clock);
    QVERIFY(capture.open(path, &error));
    const QString carPath = car.slavePath();
    auto *recording =
        new CaptureLink(new link::QtSerialLink([carPath](int) { return carPath; }), &capture);
    const Drive recorded = driveOn(recording, clock, 1500);
    delete recording;
    capture.close();
    car.stop();
    QCOMPARE(recorded.offered.size(), int(ecusim::DefaultOfferedRegisters().count()));
    const QList<QByteArray> carFrames = test::FramesIn(recorded.wire, int(kRequested.size()));
    QVERIFY2(carFrames.size() > 30, qPrintable(QString::number(carFrames.size())));

    // The capture holds exactly what was said.
    const std::optional<Capture> drive = ReadCaptureFile(path, &error);
    QVERIFY2(drive, qPrintable(error));
    QCOMPARE(drive->frameCount(), carFrames.size());

    // The same drive from the replayed unit: the same registers, the same frames.
    SimulatorThread replay([&] { return ecusim::ReplayModel(*drive, {}); });
    QVERIFY(replay.start(&error));
    const QString replayPath = replay.slavePath();
    link::QtSerialLink plain([replayPath](int) { return replayPath; });
    const Drive replayed = driveOn(&plain, clock, 2500);
    QCOMPARE(replayed.offered, recorded.offered);
    const QList<QByteArray> replayFrames = test::FramesIn(replayed.wire, int(kRequested.size()));
    QCOMPARE(replayFrames.size(), carFrames.size());
    QCOMPARE(replayFrames.last(), carFrames.last());
    QCOMPARE(replayFrames, carFrames);
}

QTEST_GUILESS_MAIN(TestWriterPty)
#include "tst_writer_pty.moc"
