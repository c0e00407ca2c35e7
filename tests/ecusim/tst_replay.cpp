/*
 * Replays small hand-made captures through ReplayModel on a fake clock and checks wake-up, probes,
 * frame contents, timing and stored codes byte by byte. A test builds a Capture, often by changing
 * the one from threeFrames, gives it to a bench, sends the wake-up bytes, then a request, and cuts
 * the returned bytes into frames. The answers to a request come before its frames, two bytes for
 * each requested register, and must be skipped before the cutting. Time moves as the bench sends
 * and waits, so gaps between frames can be checked to a few microseconds.
 */
#include "CaptureReplay.h"
#include "UnitBench.h"

#include <QTest>

using namespace vortana::ecusim;

namespace {

constexpr char kAck = char(0xA5);
constexpr char kStopAck = char(0xCF);
constexpr char kNotOffered = char(0xFE);
// A byte takes ten bits at 9600 baud, so 960 fit in a second. The division drops the fraction:
// 1041 instead of 1041.67, which makes a five-byte frame 5205 instead of 5208.3 and stays within
// the 5 us the timing tests allow.
constexpr qint64 kByteUs = 1'000'000 / 960;

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// A capture of a unit that offered 00, 01, 0C and 0D and streamed 00, 01 and 0C:
// three frames, 50 ms apart.
Capture threeFrames()
{
    Capture capture;
    for (int r : {0x00, 0x01, 0x0C, 0x0D})
        capture.offered.set(r);
    capture.wakeBytes = std::array<quint8, 3>{0xFF, 0xFF, 0xEF};
    CapturedStream stream;
    // The order here gives the data bytes their meaning: in 0FA08C register 00 is 0F, 01 is A0 and
    // 0C is 8C. 0D is offered but absent, which a later test relies on.
    stream.registers = {0x00, 0x01, 0x0C};
    stream.frames = {
        {1'000'000, hex("0FA08C")}, {1'050'000, hex("0FB48D")}, {1'100'000, hex("10008E")}};
    capture.streams.append(stream);
    return capture;
}

// The replayed unit on a fake clock, driven a byte and a pause at a time.
struct Bench : vortana::test::UnitBench
{
    explicit Bench(const Capture &capture, const ReplayOptions &options = {})
        : UnitBench(ReplayModel(capture, options))
    {}

    // Starts a stream of these registers; returns the frames' data bytes that come
    // within ms, the answers to the request left out.
    QList<QByteArray> stream(const QByteArray &registers, int ms)
    {
        // Suits requests in which each register is offered. One that is not offered still gets its
        // two answer bytes but has no place in the frames, so the count passed to framesIn would
        // be too high and no frame would be found.
        QByteArray wire = send(vortana::test::RequestFor(registers), 0);
        wire += wait(ms);
        return framesIn(wire.mid(2 * registers.size()), int(registers.size()));
    }
    // Cuts wire bytes into frames of FF, the count n and n data bytes, and returns the data alone.
    // It stops at the first bytes that do not fit this form, and a frame cut short at the end is
    // left out.
    static QList<QByteArray> framesIn(const QByteArray &wire, int n)
    {
        QList<QByteArray> frames;
        for (qsizetype i = 0; i + 2 + n <= wire.size(); i += 2 + n) {
            if (quint8(wire[i]) != 0xFF || quint8(wire[i + 1]) != n)
                break;
            frames << wire.mid(i + 2, n);
        }
        return frames;
    }
};

} // namespace

class TestReplay : public QObject
{
    Q_OBJECT

private slots:
    void wakeUp_data();
    void wakeUp();
    void offersExactlyTheCapturedRegisters();
    void framesFollowTheRequest_data();
    void framesFollowTheRequest();
    void laterStreamsKeepTheLatestValues();
    void aCourseReplacesACapturedRegister();
    void pace_data();
    void pace();
    void lineHeldFramesDoNotSlowTheRest();
    void endOfTheCapture();
    void loopStartsAgain();
    void stopAndRestartResumes();
    void answersTheCodesTheCaptureHolds();
};

void TestReplay::wakeUp_data()
{
    QTest::addColumn<QByteArray>("captured"); // empty: the capture shows no wake-up
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QByteArray>("answer");
    // The answer is the last wake-up byte inverted: 22 gives DD, and EF gives 10 in the default
    // row.
    QTest::newRow("the captured wake-up") << hex("001122") << hex("001122") << hex("DD");
    QTest::newRow("not the default when the capture had another")
        << hex("001122") << hex("FFFFEF") << hex("");
    QTest::newRow("the default without one in the capture")
        << QByteArray() << hex("FFFFEF") << hex("10");
}

void TestReplay::wakeUp()
{
    QFETCH(QByteArray, captured);
    QFETCH(QByteArray, sent);
    QFETCH(QByteArray, answer);
    Capture capture = threeFrames();
    // threeFrames sets the default wake-up bytes, so they are removed first; otherwise the row
    // without a captured wake-up would not test the fallback.
    capture.wakeBytes.reset();
    if (!captured.isEmpty())
        capture.wakeBytes =
            std::array<quint8, 3>{quint8(captured[0]), quint8(captured[1]), quint8(captured[2])};
    Bench bench(capture);
    QCOMPARE(bench.send(sent, 100), answer);
    QCOMPARE(bench.model.isAwake(), !answer.isEmpty());
}

void TestReplay::offersExactlyTheCapturedRegisters()
{
    Bench bench(threeFrames());
    QCOMPARE(bench.send(hex("FFFFEF"), 100), hex("10"));
    QList<int> found;
    for (int r = 0; r < 36; ++r) {
        // Each probe ends with the stop byte 30, which brings the unit back to waiting before the
        // next one. The middle byte of the reply is the register echoed or FE, and FE cannot be
        // confused with an echo since the numbers end at 35.
        const QByteArray got = bench.send(QByteArray(1, '\x5A') + char(r) + '\x30', 25);
        QCOMPARE(got.size(), 3);
        QCOMPARE(got[0], kAck);
        QCOMPARE(got[2], kStopAck);
        if (quint8(got[1]) == r)
            found << r;
        else
            QCOMPARE(got[1], kNotOffered);
    }
    QCOMPARE(found, (QList<int>{0x00, 0x01, 0x0C, 0x0D}));
}

void TestReplay::framesFollowTheRequest_data()
{
    QTest::addColumn<QByteArray>("registers");
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::newRow("as captured") << hex("00010C")
                                 << QList<QByteArray>{hex("0FA08C"), hex("0FB48D"), hex("10008E")};
    QTest::newRow("re-ordered") << hex("0C0001")
                                << QList<QByteArray>{hex("8C0FA0"), hex("8D0FB4"), hex("8E1000")};
    QTest::newRow("fewer registers")
        << hex("0C") << QList<QByteArray>{hex("8C"), hex("8D"), hex("8E")};
    // 0D was offered but never streamed; 08 was not offered, so the unit leaves it out.
    QTest::newRow("an offered register missing from the frames reads 0")
        << hex("000D080C") << QList<QByteArray>{hex("0F008C"), hex("0F008D"), hex("10008E")};
}

void TestReplay::framesFollowTheRequest()
{
    QFETCH(QByteArray, registers);
    QFETCH(QList<QByteArray>, frames);
    Bench bench(threeFrames());
    bench.send(hex("FFFFEF"), 100);
    QByteArray offered;
    for (char r : registers) {
        if (r != '\x08')
            offered += r;
    }
    QByteArray wire = bench.send(vortana::test::RequestFor(registers), 0);
    wire += bench.wait(1000);
    // The two sizes differ on purpose: for 00 0D 08 0C eight answer bytes are skipped, 08 being
    // answered as well, but each frame holds only three data bytes.
    QCOMPARE(Bench::framesIn(wire.mid(2 * registers.size()), int(offered.size())), frames);
}

void TestReplay::laterStreamsKeepTheLatestValues()
{
    // A second captured stream without 0C: 0C keeps its last value from the first.
    Capture capture = threeFrames();
    CapturedStream second;
    second.registers = {0x00, 0x01};
    // Stamped 7.9 s after the first stream's last frame, yet expected within the one second waited
    // below: the pause between two captured streams is not replayed.
    second.frames = {{9'000'000, hex("2000")}};
    capture.streams.append(second);
    Bench bench(capture);
    bench.send(hex("FFFFEF"), 100);
    const QList<QByteArray> frames = bench.stream(hex("00010C"), 1000);
    QCOMPARE(frames,
             (QList<QByteArray>{hex("0FA08C"), hex("0FB48D"), hex("10008E"), hex("20008E")}));
}

void TestReplay::aCourseReplacesACapturedRegister()
{
    EcuOptions base;
    base.courses = {*ParseCourse(QStringLiteral("0C:hold:180"))};
    // Built on UnitBench directly because Bench takes no base options. The course's 180 is B4 and
    // stands in for 8C, 8D and 8E, while 00 and 01 keep their captured values.
    vortana::test::UnitBench bench(ReplayModel(threeFrames(), {}, base));
    bench.send(hex("FFFFEF"), 100);
    const QByteArray registers = hex("00010C");
    QByteArray wire = bench.send(vortana::test::RequestFor(registers), 0);
    wire += bench.wait(1000);
    QCOMPARE(Bench::framesIn(wire.mid(2 * registers.size()), 3),
             (QList<QByteArray>{hex("0FA0B4"), hex("0FB4B4"), hex("1000B4")}));
}

void TestReplay::pace_data()
{
    QTest::addColumn<bool>("lineRate");
    QTest::addColumn<QList<qint64>>("gapsUs");
    // Frames of 5 bytes take 5 byte times on the line; the capture had them 50 ms apart.
    QTest::newRow("captured pace") << false << QList<qint64>{50'000, 50'000};
    QTest::newRow("line rate") << true << QList<qint64>{5 * kByteUs, 5 * kByteUs};
}

void TestReplay::pace()
{
    QFETCH(bool, lineRate);
    QFETCH(QList<qint64>, gapsUs);
    ReplayOptions options;
    options.lineRate = lineRate;
    Bench bench(threeFrames(), options);
    bench.send(hex("FFFFEF"), 100);
    bench.send(vortana::test::RequestFor(hex("00010C")), 0);
    QList<qint64> syncs;
    QList<WireByte> bytes;
    // Steps of 7 ms do not divide the 50 ms gap, so the expected gaps come out only if each byte
    // carries its own due time and not the moment it was collected.
    for (int i = 0; i < 100; ++i)
        bytes += bench.waitTimed(7);
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i) {
        // FF followed by 3 marks the start of a frame here, as neither the answers nor the data
        // bytes contain FF.
        if (bytes[i].value == 0xFF && bytes[i + 1].value == 3)
            syncs << bytes[i].atUs;
    }
    QCOMPARE(syncs.size(), 3);
    for (qsizetype i = 1; i < syncs.size(); ++i)
        QVERIFY2(qAbs(syncs[i] - syncs[i - 1] - gapsUs[i - 1]) <= 5,
                 qPrintable(QString::number(syncs[i] - syncs[i - 1])));
}

void TestReplay::lineHeldFramesDoNotSlowTheRest()
{
    // Read in a burst, three frames were stamped a millisecond apart, less than a
    // frame takes on the line; the fourth came 50 ms after the first.
    Capture capture = threeFrames();
    capture.streams[0].frames = {{0, hex("000000")},
                                 {1'000, hex("000001")},
                                 {2'000, hex("000002")},
                                 {50'000, hex("000003")}};
    Bench bench(capture);
    bench.send(hex("FFFFEF"), 100);
    bench.send(vortana::test::RequestFor(hex("00010C")), 0);
    QList<WireByte> bytes;
    for (int i = 0; i < 20; ++i)
        bytes += bench.waitTimed(5);
    QList<qint64> syncs;
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i].value == 0xFF && bytes[i + 1].value == 3)
            syncs << bytes[i].atUs - bytes[0].atUs;
    }
    QCOMPARE(syncs.size(), 4);
    QVERIFY2(qAbs(syncs[1] - syncs[0] - 5 * kByteUs) <= 5, "held back to the line rate");
    // The second and third frames start about 5.2 and 10.4 ms after the first because the line is
    // busy, but the fourth is back at 50 ms. Adding its captured gap of 48 ms to the late third
    // frame would put it near 58.4 ms.
    QVERIFY2(qAbs(syncs[3] - syncs[0] - 50'000) <= 5, qPrintable(QString::number(syncs[3])));
}

void TestReplay::endOfTheCapture()
{
    Bench bench(threeFrames());
    bench.send(hex("FFFFEF"), 100);
    QCOMPARE(bench.stream(hex("00010C"), 1000).size(), 3);
    // Silent, but still in the stream: the stop is answered.
    QCOMPARE(bench.wait(5000), QByteArray());
    // With looping off, nothing more is due once the last frame is out.
    QVERIFY(!bench.model.nextDueMs());
    QCOMPARE(bench.send(hex("30"), 25), hex("CF"));
}

void TestReplay::loopStartsAgain()
{
    ReplayOptions options;
    options.loop = true;
    options.lineRate = true;
    Bench bench(threeFrames(), options);
    bench.send(hex("FFFFEF"), 100);
    const QList<QByteArray> frames = bench.stream(hex("00010C"), 60);
    // A frame takes about 5.2 ms, so 60 ms hold roughly ten after the answers to the request. Nine
    // frames are three full rounds, which shows the capture starting again twice.
    QVERIFY(frames.size() >= 9);
    for (qsizetype i = 0; i < frames.size(); ++i)
        QCOMPARE(frames[i],
                 (QList<QByteArray>{hex("0FA08C"), hex("0FB48D"), hex("10008E")})[i % 3]);
}

void TestReplay::stopAndRestartResumes()
{
    Bench bench(threeFrames());
    bench.send(hex("FFFFEF"), 100);
    // The first frame, then the stop while the second waits for its captured time.
    QCOMPARE(bench.stream(hex("00010C"), 20), QList<QByteArray>{hex("0FA08C")});
    QCOMPARE(bench.send(hex("30"), 25), hex("CF"));
    QCOMPARE(bench.wait(1000), QByteArray());
    // The new stream goes on with the second frame, now for 0C alone. The second spent stopped
    // uses up no frames, and the place in the capture is kept although the request differs.
    QCOMPARE(bench.stream(hex("0C"), 1000), (QList<QByteArray>{hex("8D"), hex("8E")}));
}

// This defines main and needs only the class declaration, so the last test's body can follow it.
QTEST_GUILESS_MAIN(TestReplay)
void TestReplay::answersTheCodesTheCaptureHolds()
{
    // As the doctor records it: the wake-up, one probe, the codes and the
    // identity (a frame under way when the stop came, then CF), the stream.
    const QByteArray text = "# vortana wire capture\n"
                            "0.000 > FF\n0.100 > FF\n0.200 > EF\n0.300 < 10\n"
                            "0.310 > 5A\n0.335 < A5\n0.336 > 00\n0.361 < 00\n0.362 > 30\n"
                            "0.370 < CF\n"
                            "0.400 > D1\n0.402 < 2E\n0.403 > F0\n0.410 < FF 04 13 00 08 03\n"
                            "0.411 > 30\n0.420 < FF 04 13 00 CF\n"
                            "0.500 > D0\n0.502 < 2F\n0.503 > F0\n"
                            "0.510 < FF 16 00 04 88 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                            "41 42 31 32 33\n0.540 > 30\n0.550 < CF\n"
                            "0.600 > 5A 00 F0\n0.610 < A5 00\n0.620 < FF 01 07\n"
                            "0.640 < FF 01 08\n";
    QString error;
    const std::optional<Capture> capture = ReadCapture(text, &error);
    QVERIFY2(capture, qPrintable(error));
    // Only the complete frame counts: its four data bytes are the pairs 13 00 and 08 03. The
    // second one, cut off by the stop, must add nothing.
    QCOMPARE(capture->codes, (StoredCodes{{0x13, 0}, {0x08, 3}}));
    // The frame's count of hex 16 is 22 bytes: the 17 written in hex here and the five characters
    // of AB123.
    QCOMPARE(capture->identity, hex("0004880000000000000000000000000000") + "AB123");
    // The commands did not disturb the stream beside them.
    QCOMPARE(capture->streams.size(), 1);
    QCOMPARE(capture->streams[0].frames.size(), 2);

    Bench bench(*capture);
    QCOMPARE(bench.send(hex("FFFFEF"), 100), hex("10"));
    // 2E is D1 inverted, followed by the captured frame. Only the first seven bytes are compared,
    // since frames may go on until the stop byte is sent.
    QCOMPARE(bench.send(hex("D1F0"), 20).left(7), hex("2EFF0413000803"));
    bench.send(hex("30"), 50);
    QCOMPARE(bench.send(hex("C1F030"), 50), hex("3ECF"));
    // After C1 the captured pairs are gone: the same request now brings a frame with the single
    // pair 55 00.
    QCOMPARE(bench.send(hex("D1F0"), 20).left(5), hex("2EFF025500"));
    bench.send(hex("30"), 50);

    // A capture that never asked for them tells nothing: no answer is made up.
    Bench plain(threeFrames());
    QCOMPARE(plain.send(hex("FFFFEF"), 100), hex("10"));
    QCOMPARE(plain.send(hex("D1F0"), 50), QByteArray());
    QCOMPARE(plain.send(hex("D0F0"), 50), QByteArray());
}

#include "tst_replay.moc"
