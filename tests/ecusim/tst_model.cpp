/*
 * Checks the simulated unit byte by byte on a fake clock, with no port or process involved. Each
 * test sets its options, builds a bench, normally wakes the unit with FF FF EF, and then probes
 * registers or requests a stream and examines what arrives. The wake-up has to come first, since a
 * sleeping unit ignores commands. Streams are cut into frames by parseFrames, or kept as timed
 * bytes where pacing matters. The first tests cover normal behaviour, the later ones the faults
 * and courses that the options switch on.
 */
#include "EcuModel.h"
#include "UnitBench.h"

#include <QTest>

using namespace vortana::ecusim;

namespace {

// Wire bytes restated here rather than taken from the code under test.
constexpr char kAck = char(0xA5);
constexpr char kStopAck = char(0xCF);
// Sent in place of the register number when a probed register is not offered. Probed numbers in
// the scan end at 35, so it cannot be mistaken for an echo there.
constexpr char kNotOffered = char(0xFE);
constexpr char kSync = char(0xFF);
// At 9600 baud with ten bits to a byte the line carries 960 bytes a second. The exact time is
// 1041.67 microseconds and the division cuts it to 1041, so the pacing checks accept 1041 or 1042.
constexpr int kByteUs = 1'000'000 / 960;

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// The acknowledgement of a request is A5 and the register, for each register in turn. The closing
// F0 gets no acknowledgement of its own, so n registers make 2 * n bytes.
QByteArray ackFor(const QByteArray &registers)
{
    QByteArray acks;
    for (char r : registers) {
        acks.append(kAck);
        acks.append(r);
    }
    return acks;
}

using Bench = vortana::test::UnitBench;

// frames and strayAfter always have the same length. Bytes before the first sync belong to no
// frame and are not counted.
struct Parsed
{
    QList<QByteArray> frames; // length byte first, then the data
    QList<int> strayAfter;    // bytes skipped after each frame before the next sync
    QByteArray tail;          // an unfinished frame at the end
};

// Cuts a stream into frames of n data bytes each, whatever their length byte says.
Parsed parseFrames(const QByteArray &stream, int n)
{
    Parsed parsed;
    qsizetype i = 0;
    while (i < stream.size()) {
        if (stream[i] != kSync) {
            if (!parsed.strayAfter.isEmpty())
                ++parsed.strayAfter.back();
            ++i;
            continue;
        }
        // A frame is the sync, the length byte and n data bytes, so n = 3 takes 5 bytes. Whatever
        // does not fill that at the end becomes the tail.
        if (i + 2 + n > stream.size()) {
            parsed.tail = stream.mid(i);
            break;
        }
        parsed.frames.append(stream.mid(i + 1, n + 1));
        parsed.strayAfter.append(0);
        // Jumps over the whole frame, so an FF among the data is not taken for a sync. Because n
        // comes from the caller, a false length byte does not throw the cutting off.
        i += 2 + n;
    }
    return parsed;
}

EcuOptions optionsWith(Fault fault)
{
    EcuOptions options;
    options.fault = fault;
    return options;
}

} // namespace

class TestEcuModel : public QObject
{
    Q_OBJECT

private slots:
    void wakeUp_data();
    void wakeUp();
    void secondWakeUpIsHarmless();
    void probe_data();
    void probe();
    void scanFindsTheOfferedRegisters_data();
    void scanFindsTheOfferedRegisters();
    void streamFrames_data();
    void streamFrames();
    void frameCarriesTheRegistersInRequestOrder();
    void streamIsPacedAtTheLineRate();
    void stopFinishesTheFrameThenAcknowledges_data();
    void stopFinishesTheFrameThenAcknowledges();
    void quietUnlessAsked();

    void silentUnitNeverAnswers();
    void unitWithTheIgnitionOffAnswersOnceItIsOn();
    void wrongWakeReplyKeepsTheUnitAsleep();
    void lateAnswersMissTheReplyBound_data();
    void lateAnswersMissTheReplyBound();
    void garbageBetweenFrames();
    void wrongLengthBytes();
    void floodArrivesAtOnce();
    void hangUpAfterFrames();
    void coursesDriveTheirRegisters();
};

void TestEcuModel::wakeUp_data()
{
    QTest::addColumn<QByteArray>("wake");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QByteArray>("answer");

    // In this row and the next the answer is the complement of the third byte: EF gives 10 and 00
    // gives FF.
    QTest::newRow("default FF FF EF answered 10") << hex("FFFFEF") << hex("FFFFEF") << hex("10");
    QTest::newRow("third byte 00 answered FF") << hex("FFFF00") << hex("FFFF00") << hex("FF");
    QTest::newRow("stop bytes before the wake-up are ignored")
        << hex("FFFFEF") << hex("3030FFFFEF") << hex("10");
    QTest::newRow("noise then the wake-up") << hex("FFFFEF") << hex("12FFFFFFEF") << hex("10");
    QTest::newRow("wrong third byte leaves it asleep") << hex("FFFFEF") << hex("FFFFEE") << hex("");
    QTest::newRow("commands while asleep go unanswered")
        << hex("FFFFEF") << hex("5A0030F0") << hex("");
}

void TestEcuModel::wakeUp()
{
    QFETCH(QByteArray, wake);
    QFETCH(QByteArray, sent);
    QFETCH(QByteArray, answer);

    EcuOptions options;
    options.wakeBytes = {quint8(wake[0]), quint8(wake[1]), quint8(wake[2])};
    Bench bench(options);
    // Everything but the last byte goes first. Whatever it contains, the unit must stay quiet
    // until the wake-up is complete.
    QByteArray early = bench.send(sent.chopped(1), 100);
    // The program reads once, after the pause that follows the third byte.
    const QByteArray inPause = bench.send(sent.right(1), 100);
    QCOMPARE(early, QByteArray());
    QCOMPARE(inPause, answer);
    // Five more seconds of silence rule out a second or delayed answer. The unit must then be
    // awake exactly when it has answered.
    QCOMPARE(bench.wait(5000), QByteArray());
    QCOMPARE(bench.model.isAwake(), !answer.isEmpty());
}

void TestEcuModel::secondWakeUpIsHarmless()
{
    Bench bench;
    QCOMPARE(bench.wake(), hex("10"));
    QCOMPARE(bench.probe(0x0C), hex("A50CCF"));
    QCOMPARE(bench.wake(), hex("10"));
    QCOMPARE(bench.probe(0x0C), hex("A50CCF"));

    // A wake-up in the middle of a request drops what was asked so far.
    QCOMPARE(bench.send(hex("5A0C"), 25), hex("A50C"));
    QCOMPARE(bench.wake(), hex("10"));
    // F0 would start the stream had 0C still been pending. After the wake-up the request is empty,
    // so nothing is sent and nothing starts.
    QCOMPARE(bench.send(hex("F0"), 25), QByteArray());
    QCOMPARE(bench.wait(1000), QByteArray());
    QVERIFY(!bench.model.isStreaming());
}

void TestEcuModel::probe_data()
{
    QTest::addColumn<QString>("offered");
    QTest::addColumn<int>("reg");
    QTest::addColumn<QByteArray>("answers");

    QTest::newRow("offered register echoed") << "00-0D" << 0x0C << hex("A50CCF");
    QTest::newRow("register 00 echoed as 00") << "00-0D" << 0x00 << hex("A500CF");
    QTest::newRow("register not offered answered FE") << "00-0D" << 0x11 << hex("A5FECF");
    QTest::newRow("default set leaves out 0E") << "default" << 0x0E << hex("A5FECF");
    QTest::newRow("default set offers 23") << "default" << 0x23 << hex("A523CF");
    QTest::newRow("past the probed range never offered") << "all" << 0x24 << hex("A5FECF");
    QTest::newRow("register FF is not a wake byte here") << "all" << 0xFF << hex("A5FECF");
}

void TestEcuModel::probe()
{
    QFETCH(QString, offered);
    QFETCH(int, reg);
    QFETCH(QByteArray, answers);

    EcuOptions options;
    // The parser returns an optional, which is dereferenced without a check, so each row must hold
    // a list that it accepts.
    options.offered = *ParseRegisterList(offered);
    Bench bench(options);
    QCOMPARE(bench.wake(), hex("10"));
    // Each answer must be waiting when the 25 ms pause after its byte ends.
    QCOMPARE(bench.send(hex("5A"), 25), answers.mid(0, 1));
    QCOMPARE(bench.send(QByteArray(1, char(reg)), 25), answers.mid(1, 1));
    QCOMPARE(bench.send(hex("30"), 25), answers.mid(2, 1));
    QCOMPARE(bench.wait(2000), QByteArray());
}

void TestEcuModel::scanFindsTheOfferedRegisters_data()
{
    QTest::addColumn<QString>("offered");
    QTest::newRow("default set") << "default";
    QTest::newRow("every register") << "all";
    QTest::newRow("rpm and battery only") << "00,01,0C";
    QTest::newRow("nothing") << "none";
}

void TestEcuModel::scanFindsTheOfferedRegisters()
{
    QFETCH(QString, offered);
    EcuOptions options;
    options.offered = *ParseRegisterList(offered);
    Bench bench(options);
    QCOMPARE(bench.wake(), hex("10"));

    RegisterSet found;
    for (int r = 0; r < 36; ++r) {
        const QByteArray got = bench.probe(quint8(r));
        // QCOMPARE leaves the test on failure, so the indexing below is reached only with three
        // bytes present.
        QCOMPARE(got.size(), 3);
        QCOMPARE(got[0], kAck);
        QCOMPARE(got[2], kStopAck);
        if (quint8(got[1]) == r)
            found.set(r);
        else
            QCOMPARE(got[1], kNotOffered);
    }
    // The scan asks for 0 to 35 only, so registers above that are cleared from the expectation;
    // with "all" the option may hold more. Comparing as text lets a failure print both sets.
    RegisterSet expected = options.offered;
    for (int r = 36; r < 256; ++r)
        expected.reset(r);
    QCOMPARE(found.to_string(), expected.to_string());
}

void TestEcuModel::streamFrames_data()
{
    QTest::addColumn<QByteArray>("registers");
    QTest::newRow("rpm and battery") << hex("00010C");
    QTest::newRow("coolant alone") << hex("08");
    QTest::newRow("the nineteen the program asks of a full unit")
        << hex("000102030405060708090A0B0C0D0F11121314");
}

void TestEcuModel::streamFrames()
{
    QFETCH(QByteArray, registers);
    const int n = int(registers.size());
    Bench bench;
    bench.wake();
    // The 25 ms pause after F0 already brings in the first stream bytes, so this holds the
    // acknowledgements and the start of the stream. The split at 2 * n below puts the stream back
    // together.
    QByteArray wire = bench.request(registers);
    QVERIFY(wire.startsWith(ackFor(registers)));

    // Frames start right after the acknowledgements and follow without a gap.
    const QByteArray stream = wire.mid(2 * n) + bench.wait(3000);
    QVERIFY(stream.startsWith(kSync));
    const Parsed parsed = parseFrames(stream, n);
    // With no stray bytes, the number of frames is the size divided by the frame length. An
    // unfinished frame at the end is dropped by the division, as the parser drops it into the
    // tail.
    QCOMPARE(parsed.frames.size(), stream.size() / (n + 2));
    for (const QByteArray &frame : parsed.frames)
        QCOMPARE(int(quint8(frame[0])), n);
    for (int stray : parsed.strayAfter)
        QCOMPARE(stray, 0);
}

void TestEcuModel::frameCarriesTheRegistersInRequestOrder()
{
    const QByteArray registers = hex("0001080C0D1E");
    Bench bench;
    bench.wake();
    QByteArray wire = bench.request(registers) + bench.wait(500);
    // The frame under way when the stop arrives is the last; the engine has not
    // moved on since it was sampled, so its bytes must match register by register.
    wire += bench.send(hex("30"), 200);
    // The wire ends with FF 06, six data bytes and CF. The last seven bytes without CF are
    // therefore the data, and the last nine begin with the sync and the length.
    QVERIFY(wire.endsWith(kStopAck));
    const QByteArray last = wire.right(registers.size() + 1).chopped(1);
    QCOMPARE(wire.right(registers.size() + 3).left(2), hex("FF06"));
    for (qsizetype i = 0; i < registers.size(); ++i)
        QCOMPARE(quint8(last[i]), bench.model.engine().registerByte(quint8(registers[i])));
}

void TestEcuModel::streamIsPacedAtTheLineRate()
{
    Bench bench;
    bench.wake();
    // With a pause of 0 all seven bytes arrive at the same moment and the clock does not move, so
    // the start time taken next is also the time of the F0.
    bench.send(vortana::test::RequestFor(hex("00010C")), 0);
    const qint64 startUs = bench.now * 1000;

    // Polled at an odd interval: pacing must not depend on how often the caller asks.
    QList<WireByte> bytes;
    // 428 polls of 7 ms cover 2996 ms, enough to contain the whole second that is counted below.
    for (int i = 0; i < 3000 / 7; ++i)
        bytes += bench.waitTimed(7);
    QList<WireByte> stream;
    for (const WireByte &b : bytes) {
        // Leaves out the first 10 ms, so that the gaps are measured in the running stream and not
        // around its start.
        if (b.atUs > startUs + 10'000)
            stream.append(b);
    }
    for (qsizetype i = 1; i < stream.size(); ++i) {
        const qint64 gap = stream[i].atUs - stream[i - 1].atUs;
        QVERIFY2(gap == kByteUs || gap == kByteUs + 1, qPrintable(QString::number(gap)));
    }
    const auto inSecond = std::count_if(bytes.begin(), bytes.end(), [&](const WireByte &b) {
        return b.atUs >= startUs + 1'000'000 && b.atUs < startUs + 2'000'000;
    });
    // Counting over a full second catches a drift that the gaps would hide: if each were 1041
    // instead of alternating with 1042, a 961st byte could fit in.
    QCOMPARE(inSecond, 960);
}

void TestEcuModel::stopFinishesTheFrameThenAcknowledges_data()
{
    QTest::addColumn<int>("stopAfterMs");
    // A frame of three registers lasts about 5.2 ms: these land on every part of one.
    for (int ms = 1000; ms <= 1006; ++ms)
        QTest::newRow(qPrintable(QStringLiteral("stop at %1 ms").arg(ms))) << ms;
}

void TestEcuModel::stopFinishesTheFrameThenAcknowledges()
{
    QFETCH(int, stopAfterMs);
    Bench bench;
    bench.wake();
    bench.send(vortana::test::RequestFor(hex("00010C")), 0);
    QList<WireByte> timed = bench.waitTimed(stopAfterMs);
    const qint64 stopUs = bench.now * 1000;
    // Hands over the stop directly instead of through send(), because the bytes that follow are
    // wanted with their times.
    bench.model.receive(quint8(0x30), bench.now);
    timed += bench.waitTimed(2000);
    QVERIFY(!bench.model.isStreaming());
    QByteArray wire;
    for (const WireByte &b : timed)
        wire.append(char(b.value));

    // Acknowledgements, whole frames and then the stop answer: nothing cut short.
    QVERIFY(wire.startsWith(ackFor(hex("00010C"))));
    QVERIFY(wire.endsWith(kStopAck));
    // Removes the six acknowledgement bytes in front and the CF at the end. What remains must
    // divide into frames of five: sync, length and three values.
    const QByteArray stream = wire.mid(6).chopped(1);
    QCOMPARE(stream.size() % 5, 0);
    const Parsed parsed = parseFrames(stream, 3);
    QCOMPARE(parsed.frames.size(), stream.size() / 5);
    // The last frame was under way when the stop came, and the answer follows it.
    QVERIFY(timed[timed.size() - 6].atUs <= stopUs);
    // Allows one whole frame, about 5.2 ms, in case the stop came just as it began, and 3 ms more
    // for the answer itself. That frame starts six bytes from the end, as five bytes of frame and
    // the CF follow from there.
    QVERIFY(timed.back().atUs - stopUs <= 5 * kByteUs + 3000);
    QCOMPARE(bench.wait(2000), QByteArray());

    // Back in command mode: probes and a new stream work.
    QCOMPARE(bench.probe(0x08), hex("A508CF"));
    bench.request(hex("08"));
    const Parsed next = parseFrames(bench.wait(100), 1);
    QVERIFY(!next.frames.isEmpty());
    // The new stream has one value per frame. A length of 3 here would mean that the earlier
    // request had not been cleared.
    QCOMPARE(next.frames.front()[0], '\x01');
}

void TestEcuModel::quietUnlessAsked()
{
    Bench bench;
    bench.wake();
    QCOMPARE(bench.send(hex("F0"), 100), QByteArray()); // an empty request streams nothing
    QCOMPARE(bench.send(hex("1200AB"), 100), QByteArray());
    QCOMPARE(bench.wait(10'000), QByteArray());
    // No due time means that nothing is scheduled at all, which says more than the ten seconds of
    // silence before it.
    QVERIFY(!bench.model.nextDueMs().has_value());
}

void TestEcuModel::silentUnitNeverAnswers()
{
    Bench bench(optionsWith(Fault::Silent));
    // Goes through every kind of exchange, wake-up, probe, request and stop, and collects the
    // answers so that one comparison covers them all.
    QByteArray got = bench.wake();
    got += bench.probe(0x00);
    got += bench.request(hex("00010C"));
    got += bench.send(hex("30"), 100);
    got += bench.wait(5000);
    QCOMPARE(got, QByteArray());
}

void TestEcuModel::unitWithTheIgnitionOffAnswersOnceItIsOn()
{
    EcuOptions options;
    options.silentForSeconds = 2;
    Bench bench(options);
    QCOMPARE(bench.wake(), QByteArray());
    QCOMPARE(bench.wait(1000), QByteArray());
    // A wake-up that straddles the moment the power comes is lost too.
    bench.now = 1900;
    // The three bytes arrive at 1900, 2000 and 2100 ms. The first falls before the 2 s mark and is
    // lost, and the remaining FF EF is not a wake-up.
    QCOMPARE(bench.wake(), QByteArray());
    QVERIFY(!bench.model.isAwake());
    QCOMPARE(bench.wake(), hex("10"));
    QCOMPARE(bench.probe(0x0C), hex("A50CCF"));
}

void TestEcuModel::wrongWakeReplyKeepsTheUnitAsleep()
{
    Bench bench(optionsWith(Fault::WrongWakeReply));
    const QByteArray answer = bench.wake();
    // The fault is one wrong byte, not silence. The unit must also stay asleep, so the probe after
    // it goes unanswered.
    QCOMPARE(answer.size(), 1);
    QVERIFY(answer != hex("10"));
    QCOMPARE(bench.probe(0x00) + bench.wait(2000), QByteArray());
    QVERIFY(!bench.model.isAwake());
}

void TestEcuModel::lateAnswersMissTheReplyBound_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::newRow("just past the bound") << 1100;
    // Takes the value from the options themselves, so the row follows if the default changes.
    // Every delay here must be above 1000 ms, or the empty reads in the test would find the
    // answer.
    QTest::newRow("default delay") << EcuOptions().lateDelayMs;
    QTest::newRow("three seconds") << 3000;
}

void TestEcuModel::lateAnswersMissTheReplyBound()
{
    QFETCH(int, delayMs);
    EcuOptions options = optionsWith(Fault::Late);
    options.lateDelayMs = delayMs;
    Bench bench(options);

    // The handshake reads right after its last pause: nothing there yet.
    QCOMPARE(bench.wake(), QByteArray());
    // The answer counts from the last wake byte, 100 ms of which have already passed inside
    // wake(), so waiting the full delay again is enough for it to arrive.
    QCOMPARE(bench.wait(delayMs), hex("10"));

    // Every later answer misses the one-second wait too, yet still comes.
    QCOMPARE(bench.send(hex("5A"), 1000), QByteArray());
    QCOMPARE(bench.wait(delayMs), hex("A5"));
    QCOMPARE(bench.send(hex("0C"), 1000), QByteArray());
    QCOMPARE(bench.wait(delayMs), hex("0C"));
    QCOMPARE(bench.send(hex("F0"), 1000), QByteArray());
    // F0 has no acknowledgement, so the late answer is the stream itself. More than one frame may
    // have come by now, so just the start is compared: a sync and a length of 1.
    QVERIFY(bench.wait(delayMs).startsWith(hex("FF01")));
}

void TestEcuModel::garbageBetweenFrames()
{
    EcuOptions options = optionsWith(Fault::Garbage);
    options.badFrameEvery = 2;
    options.garbageBytes = 3;
    Bench bench(options);
    bench.wake();
    bench.send(vortana::test::RequestFor(hex("00010C")), 0);
    const QByteArray wire = bench.wait(2000);
    QVERIFY(wire.startsWith(ackFor(hex("00010C"))));

    const Parsed parsed = parseFrames(wire.mid(6), 3);
    QVERIFY(parsed.frames.size() > 100);
    // Every second frame is followed by garbage, so the counts run 0, 3, 0, 3. The last frame is
    // left out because the reading may stop in the middle of its garbage. The count relies on
    // garbage without FF, which the parser would take for a sync.
    for (qsizetype i = 0; i + 1 < parsed.strayAfter.size(); ++i)
        QCOMPARE(parsed.strayAfter[i], i % 2 == 1 ? 3 : 0);
    for (const QByteArray &frame : parsed.frames)
        QCOMPARE(frame[0], '\x03');
}

void TestEcuModel::wrongLengthBytes()
{
    EcuOptions options = optionsWith(Fault::WrongLength);
    options.badFrameEvery = 2;
    Bench bench(options);
    bench.wake();
    bench.send(vortana::test::RequestFor(hex("00010C")), 0);
    const Parsed parsed = parseFrames(bench.wait(2000).mid(6), 3);
    QVERIFY(parsed.frames.size() > 100);
    // The second, fourth and following even frames claim 4 values but still carry 3. The parser
    // cuts by the 3 it was given, so the frames after a false length stay aligned.
    for (qsizetype i = 0; i < parsed.frames.size(); ++i)
        QCOMPARE(int(parsed.frames[i][0]), i % 2 == 1 ? 4 : 3);
}

void TestEcuModel::floodArrivesAtOnce()
{
    EcuOptions options = optionsWith(Fault::Flood);
    options.floodAfterFrames = 3;
    options.floodBytes = 1000;
    Bench bench(options);
    bench.wake();
    bench.send(vortana::test::RequestFor(hex("00010C")), 0);
    const QList<WireByte> bytes = bench.waitTimed(2000);

    // Acknowledgements, three paced frames, then a burst stamped with one instant.
    qsizetype i = 6 + 3 * 5;
    const qint64 burstAt = bytes[i].atUs;
    qsizetype burst = 0;
    // Counts the bytes that share the stamp of the first one. At least 1000 is asked for and not
    // exactly that many, so a regular byte with the same stamp does no harm.
    while (i + burst < bytes.size() && bytes[i + burst].atUs == burstAt)
        ++burst;
    QVERIFY2(burst >= 1000, qPrintable(QString::number(burst)));
    QVERIFY(bytes[i - 1].atUs < burstAt);
    QByteArray flood;
    for (qsizetype k = i; k < i + 1000; ++k)
        flood.append(char(bytes[k].value));
    // The burst is made of complete frames: 1000 bytes at 5 to a frame give 200, with nothing left
    // over.
    QCOMPARE(parseFrames(flood, 3).frames.size(), 200);

    // Then the stream goes on at the line rate, and only one burst per stream.
    QVERIFY(i + burst + 100 < bytes.size());
    // The first gap is measured from the last byte of the burst. A second burst would show up as a
    // gap of 0 and fail here.
    for (qsizetype k = i + burst; k < bytes.size(); ++k) {
        const qint64 gap = bytes[k].atUs - bytes[k - 1].atUs;
        QVERIFY(gap == kByteUs || gap == kByteUs + 1);
    }
}

void TestEcuModel::hangUpAfterFrames()
{
    EcuOptions options = optionsWith(Fault::HangUp);
    options.hangUpAfterFrames = 4;
    Bench bench(options);
    bench.wake();
    bench.send(vortana::test::RequestFor(hex("00010C")), 0);
    QVERIFY(!bench.model.hasHungUp());
    const QByteArray wire = bench.wait(1000);
    // Six acknowledgement bytes and four frames of five make 26, although the line could have
    // carried 960 in this second. The stream stopped by itself, after a complete frame.
    QCOMPARE(wire.size(), 6 + 4 * 5);
    QCOMPARE(parseFrames(wire.mid(6), 3).frames.size(), 4);
    QVERIFY(bench.model.hasHungUp());
    QCOMPARE(bench.send(hex("30"), 100) + bench.wake(), QByteArray());
    QVERIFY(!bench.model.nextDueMs().has_value());
}

void TestEcuModel::coursesDriveTheirRegisters()
{
    // The coolant ramps up over ten seconds; the engine speed steps from 750 to
    // 7000 rpm (60 and 560 in 12.5 rpm) after two.
    EcuOptions options;
    options.courses = {*ParseCourse(QStringLiteral("08:ramp:48-160:10s")),
                       *ParseCourse(QStringLiteral("00+01:step:60-560:2s"))};
    Bench bench(options);
    bench.wake();
    const QByteArray registers = hex("00010C08");
    // The bytes keep their times because the value to expect depends on when a frame left. The
    // courses run on the unit's clock from 0, not from the request, so wake-up and request have
    // already used up part of the ramp.
    QList<WireByte> wire;
    for (char b : vortana::test::RequestFor(registers)) {
        bench.model.receive(quint8(b), bench.now);
        wire += bench.waitTimed(25);
    }
    wire += bench.waitTimed(12'000);
    int frames = 0;
    int lastCoolant = 0;
    // Skips the acknowledgements and walks in whole frames of six: sync, length, then 00, 01, 0C
    // and 08. The engine speed is therefore at offsets 2 and 3 and the coolant at 5. An unfinished
    // frame at the end is left out.
    for (qsizetype i = 2 * registers.size(); i + 6 <= wire.size(); i += 6) {
        QCOMPARE(wire[i].value, quint8(0xFF));
        // Each frame is sampled when its sync byte leaves.
        const double at = wire[i].atUs / 1000.0;
        const int rpm = wire[i + 2].value * 256 + wire[i + 3].value;
        QCOMPARE(rpm, at < 2000 ? 60 : 560);
        const int coolant = wire[i + 5].value;
        // The ramp climbs 112 in ten seconds: at 5000 ms it stands at 48 + 56 = 104. min() holds
        // it at 160 from then on, and the tolerance of 1 covers rounding to a whole byte.
        QVERIFY2(std::abs(coolant - (48 + 112 * std::min(at, 10000.0) / 10000)) <= 1,
                 qPrintable(QStringLiteral("%1 at %2 ms").arg(coolant).arg(at)));
        QVERIFY(coolant >= lastCoolant);
        lastCoolant = coolant;
        ++frames;
    }
    // Guards against a loop that checked next to nothing. The twelve seconds also run past the end
    // of the ramp, so the last value must be its top.
    QVERIFY(frames > 400);
    QCOMPARE(lastCoolant, 160);
}

QTEST_GUILESS_MAIN(TestEcuModel)
#include "tst_model.moc"
