/*
 * Checks the live data stream from the register request to the texts on the gauges, over a fake
 * channel and a fake clock, so no real unit or waiting is involved. A request writes the chosen
 * registers to the channel, records them together with the frame length they imply, and turns
 * notifications on. From then on a notification takes a byte through the receiver's states
 * (hunting, synced, collecting), and a finished frame is parsed against that record into gauge
 * texts. These steps share one application state, so a request has to come before frames make
 * sense; tests of a single step fill in that state by hand.
 */
#include "AppContext.h"
#include "Disconnect.h"
#include "EngineGaugeStates.h"
#include "EngineGauges.h"
#include "FakeSerialLink.h"
#include "FrameParser.h"
#include "ProcessPids.h"
#include "StreamReceiver.h"
#include "StreamRequest.h"
#include "TestServices.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace vortana;
using namespace vortana::NISSANRequestReceive;
using vortana::test::FakeSerialLink;

namespace {
// Goes through the table in ascending order, the order in which the registers are sent and their
// bytes arrive. It covers the whole table, so a stray flag beyond the probed range shows up too.
QList<int> requestedOf(const AppState &state)
{
    QList<int> list;
    for (int r = 0; r < kRegisterTableSize; ++r)
        if (state.registers.RequestedRegisters[r])
            list << r;
    return list;
}

// Both ends are included: range(0, 0x0D) gives 14 registers. A last below first gives an empty
// list.
QList<int> range(int first, int last)
{
    QList<int> list;
    for (int r = first; r <= last; ++r)
        list << r;
    return list;
}

// The data menu's stream channel with the engine data screen's gauges.
struct StreamRig : vortana::test::TestServices
{
    // The clock belongs to the base class, so it exists before the channel that takes its address.
    FakeSerialLink link{&clock};
    AppContext ctx;
    decode::EngineGaugeStates states;
    // Bound from states, so it has to stay declared after it.
    decode::EngineGauges &gauges = states.gauges();

    StreamRig()
    {
        wire(ctx);
        // Without this flag StreamRequest refuses and a notification merely empties the buffer.
        ctx.state.link.LinkActive = true;
        ctx.state.link.ActiveDataScreen = QStringLiteral("ENGINE");
        ctx.state.params.D6 = QStringLiteral("25");
        // The expected texts rest on these units: a temperature byte 8C shows 90 and a speed byte
        // 0B shows 22.
        ctx.state.choices.TemperatureUnit = QStringLiteral("C");
        ctx.state.choices.SpeedUnit = QStringLiteral("KPH");
        link.open();
        // One byte per read, so a notification moves the receiver by a single step. The waiting
        // counts checked in notificationGuards() depend on it.
        link.setReadLength(1);
        QObject::connect(&link, &link::SerialLink::receiveNotification,
                         [this] { OnReceiveNotification(ctx, link, gauges); });
    }
    // Reads the gauge object itself and not the table in gauges, so a gauge taken out of the table
    // can still be checked, but a destroyed one can't.
    QString text(int gauge) const { return states.at(gauge).Text(); }

    // Replaces the scan's record with the given registers, then asks for the stream. A failed
    // QVERIFY leaves just this helper; the calling test goes on with the failure recorded.
    void request(const QList<int> &available)
    {
        ctx.state.registers.AvailableRegisters.fill(false);
        for (int r : available)
            ctx.state.registers.AvailableRegisters[r] = true;
        QVERIFY(StreamRequest(ctx, link));
    }
    // Runs queued notifications until the channel is drained.
    void pump()
    {
        // The limit on turns ends the loop if nothing reads the waiting bytes, for instance with
        // notifications off; otherwise the test would hang.
        for (int i = 0; i < 100000 && link.waitingCount().value_or(0) > 0; ++i)
            QCoreApplication::processEvents();
        // One more turn for events still queued when the last byte was taken.
        QCoreApplication::processEvents();
    }
};
} // namespace

// Qt Test runs a slot once per row of the function with the same name and _data appended. The
// tests build their own rig or state, so nothing carries over between rows.
class TestStream : public QObject
{
    Q_OBJECT
private slots:
    void request_data();
    void request();
    void gaugesRequest_data();
    void gaugesRequest();
    void requestIsPacedAndEnablesNotifications();
    void noRequestWithoutLinkOrPort_data();
    void noRequestWithoutLinkOrPort();
    void receiverTransitions_data();
    void receiverTransitions();
    void bytesWantedNeverPassAFrameEnd();
    void notificationGuards_data();
    void notificationGuards();
    void parse_data();
    void parse();
    void streamDecodesFramesOverTheChannel_data();
    void streamDecodesFramesOverTheChannel();
    void failureInsideAFrameKeepsTheStreamGoing();
    void screenClosedMidFrameWritesNowhere();
    void disconnect_data();
    void disconnect();
};

void TestStream::request_data()
{
    QTest::addColumn<QList<int>>("available");
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QList<int>>("requested");
    QTest::addColumn<QList<int>>("availableAfter");

    // On the wire a register is 5A followed by its number, and F0 closes the request.
    QTest::newRow("00 01 0C") << QList<int>{0, 1, 12} << QByteArray::fromHex("5A005A015A0CF0")
                              << QList<int>{0, 1, 12} << QList<int>{0, 1, 12};
    // 0E stays in the scan's record but is not asked for, which leaves the bare F0.
    QTest::newRow("0E only requests nothing")
        << QList<int>{0x0E} << QByteArray::fromHex("F0") << QList<int>{} << QList<int>{0x0E};
    QTest::newRow("nothing recorded")
        << QList<int>{} << QByteArray::fromHex("F0") << QList<int>{} << QList<int>{};

    QByteArray all;
    // 00 to 0D without a gap are 14 registers, and five more make 19. 0E and 10 are passed over
    // and take up no place.
    const QList<int> first19 = range(0, 0x0D) + QList<int>{0x0F, 0x11, 0x12, 0x13, 0x14};
    for (int r : first19)
        all += QByteArray::fromHex("5A") + char(r);
    all += QByteArray::fromHex("F0");
    // What lies beyond the nineteenth register is struck from the scan's record, so that ends at
    // 14 hex. 0E and 10 stay in it although they were not requested.
    QTest::newRow("every register stops at 19")
        << range(0, 35) << all << first19 << (range(0, 0x14));
}

void TestStream::request()
{
    QFETCH(QList<int>, available);
    QFETCH(QByteArray, wire);
    QFETCH(QList<int>, requested);
    QFETCH(QList<int>, availableAfter);

    StreamRig rig;
    rig.ctx.state.registers.RequestedRegisters[40] = true; // beyond the probed range: untouched
    rig.request(available);
    QCOMPARE(rig.link.written(), wire);
    QCOMPARE(requestedOf(rig.ctx.state), requested + QList<int>{40});
    // The flag at 40 is still set but must not be counted: the receiver accepts a frame by
    // comparing its length byte with this number.
    QCOMPARE(rig.ctx.state.rx.ExpectedLength, qint16(requested.size()));
    QList<int> stillAvailable;
    for (int r = 0; r < 36; ++r)
        if (rig.ctx.state.registers.AvailableRegisters[r])
            stillAvailable << r;
    QCOMPARE(stillAvailable, availableAfter);

    // A second request without a new scan chooses the same registers.
    const QByteArray before = rig.link.written();
    QVERIFY(StreamRequest(rig.ctx, rig.link));
    // written() keeps what was sent before, so the second request is the part after the first.
    QCOMPARE(rig.link.written().mid(before.size()), wire);
}

void TestStream::gaugesRequest_data()
{
    QTest::addColumn<QList<int>>("available");
    QTest::addColumn<QList<int>>("requested");
    QTest::addColumn<QList<int>>("darkGauges"); // offered, yet left out

    // Gauges 1 to 14 take 18 bytes; INJ(RH) needs two more, TIMING fits as the 19th.
    const QList<int> forGauges = {0x00, 0x01, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
                                  0x0C, 0x0D, 0x0F, 0x11, 0x12, 0x14, 0x15, 0x16, 0x17};
    QTest::newRow("every register") << range(0, 35) << forGauges << QList<int>{15, 17, 18, 19, 20};
    // 14 needs 15 to make a value, and 15 was not found, so 14 would waste a place in the frame.
    // Its gauge was not on offer and therefore does not count as dark.
    QTest::newRow("a first byte without its second is left out")
        << QList<int>{0x08, 0x14, 0x16, 0x1A, 0x22, 0x23}
        << QList<int>{0x08, 0x16, 0x1A, 0x22, 0x23} << QList<int>{};
    QTest::newRow("registers no gauge shows are never asked for")
        << QList<int>{0x02, 0x03, 0x13, 0x1E, 0x1F, 0x21, 0x0E} << QList<int>{} << QList<int>{};
}

void TestStream::gaugesRequest()
{
    QFETCH(QList<int>, available);
    QFETCH(QList<int>, requested);
    QFETCH(QList<int>, darkGauges);
    StreamRig rig;
    // Makes StreamRequest pick registers by the gauges they feed instead of in plain order. The
    // scan's record is not cut in this mode, unlike in request().
    rig.ctx.state.registers.ChooseGauges = true;
    rig.request(available);
    QByteArray wire;
    for (const int r : requested)
        wire += QByteArray::fromHex("5A") + char(r);
    wire += QByteArray::fromHex("F0");
    QCOMPARE(rig.link.written(), wire);
    QCOMPARE(requestedOf(rig.ctx.state), requested);
    QCOMPARE(rig.ctx.state.rx.ExpectedLength, qint16(requested.size()));
    QCOMPARE(GaugesLeftWithoutData(available, rig.ctx.state.registers), darkGauges);
    // The scan's record stays whole.
    for (const int r : available)
        QVERIFY(rig.ctx.state.registers.AvailableRegisters[r]);

    // A frame of the request fills every gauge it feeds.
    QByteArray frame = QByteArray::fromHex("FF") + char(requested.size());
    for (qsizetype i = 0; i < requested.size(); ++i)
        frame += char(0x40 + i);
    // For an empty request this is FF 00, which hands no frame to the parser, so the gauges stay
    // at N/A.
    rig.link.feed(frame);
    rig.pump();
    for (int gauge = 1; gauge <= 20; ++gauge) {
        const ProcessPids::DecoderRow *row = ProcessPids::DecoderOfGauge(gauge);
        QVERIFY(row);
        // Looking for one code is enough even for a gauge made of two registers, since this kind
        // of request takes both bytes of a pair or neither.
        const bool fed = requested.contains(row->code);
        QVERIFY2((rig.text(gauge) != QLatin1String("N/A")) == fed,
                 qPrintable(QString::number(gauge)));
    }

    // The described request leaves the same gauges dark: the doctor's advice.
    StreamRig described;
    // ChooseGauges is not set here, so the registers go in plain order up to 14 hex. Gauge 14 is
    // dark although 14 hex is requested: its second byte, 15, would be the twentieth.
    described.request(range(0, 35));
    QCOMPARE(GaugesLeftWithoutData(range(0, 35), described.ctx.state.registers),
             (QList<int>{8, 14, 15, 16, 17, 18, 19, 20}));
}

void TestStream::requestIsPacedAndEnablesNotifications()
{
    StreamRig rig;
    // Bytes pile up while the request is being sent; it has to have dropped them by the time it
    // returns.
    rig.link.setResponder([](FakeSerialLink &link, const QByteArray &) {
        link.feed(QByteArray::fromHex("77")); // the unit's chatter while listening
    });
    // Leftovers of an earlier stream. The checks below want the text gone and the receiver back to
    // hunting.
    rig.ctx.state.rx.FrameText = QStringLiteral("ABCD");
    rig.ctx.state.rx.SyncSeen = true;
    rig.request({0, 1, 12});
    QCOMPARE(rig.link.sends().size(), 7); // one byte per send
    // Three registers take 3 * 2 + 1 = 7 bytes. At 25 ms each, the closing F0 included, the fake
    // clock ends at 175 ms.
    QCOMPARE(rig.clock.nowMs(), qint64(7 * 25));
    QCOMPARE(rig.link.waitingCount().value_or(-1), 0);
    QCOMPARE(rig.link.receiveThreshold(), 1);
    QCOMPARE(CurrentReceiverState(rig.ctx.state.rx), ReceiverState::Hunting);
    QCOMPARE(rig.ctx.state.rx.FrameText, QString());
}

void TestStream::noRequestWithoutLinkOrPort_data()
{
    QTest::addColumn<bool>("linkActive");
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("failSendsAfter");
    QTest::newRow("link inactive") << false << true << -1;
    QTest::newRow("port closed") << true << false << -1;
    // The request starts and is then broken off; -1 in the other rows means that sending itself is
    // not made to fail.
    QTest::newRow("send refused midway") << true << true << 2;
}

void TestStream::noRequestWithoutLinkOrPort()
{
    QFETCH(bool, linkActive);
    QFETCH(bool, open);
    QFETCH(int, failSendsAfter);

    StreamRig rig;
    rig.ctx.state.link.LinkActive = linkActive;
    if (!open)
        rig.link.close();
    rig.link.failSendsAfter(failSendsAfter);
    // Switched on beforehand, so the 0 checked below shows that a failed request turns
    // notifications off.
    rig.link.setReceiveThreshold(1);
    // Set directly because the rig's request() expects success.
    rig.ctx.state.registers.AvailableRegisters[12] = true;
    QVERIFY(!StreamRequest(rig.ctx, rig.link));
    QCOMPARE(rig.link.receiveThreshold(), 0);
    // After a refusal midway some bytes are already out, so an empty wire is demanded just of the
    // rows that fail before sending.
    if (failSendsAfter < 0)
        QCOMPARE(rig.link.written(), QByteArray());
}

void TestStream::receiverTransitions_data()
{
    QTest::addColumn<int>("expectedLength");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("state"); // ReceiverState after the last byte
    QTest::addColumn<QStringList>("frames");

    const int hunting = int(ReceiverState::Hunting);
    const int synced = int(ReceiverState::Synced);
    const int collecting = int(ReceiverState::Collecting);
    auto hex = [](const char *h) { return QByteArray::fromHex(h); };

    QTest::newRow("hunting skips other bytes") << 3 << hex("0012A5") << hunting << QStringList{};
    QTest::newRow("hunting to synced on FF") << 3 << hex("12FF") << synced << QStringList{};
    QTest::newRow("synced FF cancels") << 3 << hex("FFFF") << hunting << QStringList{};
    QTest::newRow("length matches starts collecting")
        << 3 << hex("FF03") << collecting << QStringList{};
    QTest::newRow("length differs hunts again") << 3 << hex("FF04") << hunting << QStringList{};
    QTest::newRow("collecting until the last byte")
        << 3 << hex("FF030A0B") << collecting << QStringList{};
    QTest::newRow("three data bytes make a frame")
        << 3 << hex("FF030A0B0C") << hunting << QStringList{"0A0B0C"};
    // While collecting, bytes are counted and not interpreted, so this FF does not start a new
    // frame.
    QTest::newRow("FF inside a frame is data")
        << 3 << hex("FF0301FF02") << hunting << QStringList{"01FF02"};
    // The second FF is not a fresh sync: it sends the receiver back to hunting. The 03 is then a
    // stray byte, and the data behind it is skipped.
    QTest::newRow("FF FF 03 is not a frame")
        << 3 << hex("FFFF030A0B0C") << hunting << QStringList{};
    // 04 is not the expected 2, so 01 and 02 are skipped while hunting, and the next FF 02 opens
    // the frame 03 04.
    QTest::newRow("wrong length then a good frame")
        << 2 << hex("FF040102FF020304") << hunting << QStringList{"0304"};
    QTest::newRow("back to back frames")
        << 2 << hex("FF020102FF020304") << hunting << QStringList{"0102", "0304"};
    // FF 00 matches the expected length and starts collecting; 77 is then swallowed and the
    // receiver hunts again without reporting a frame.
    QTest::newRow("length 0 takes one byte and hands nothing")
        << 0 << hex("FF0077") << hunting << QStringList{};
}

void TestStream::receiverTransitions()
{
    QFETCH(int, expectedLength);
    QFETCH(QByteArray, bytes);
    QFETCH(int, state);
    QFETCH(QStringList, frames);

    // Neither channel nor gauges are needed: TakeByte works on the receiver's state, given the
    // length a request would have recorded.
    AppState s;
    s.link.LinkActive = true;
    s.rx.ExpectedLength = qint16(expectedLength);
    QStringList taken;
    for (const char c : bytes) {
        const auto byte = static_cast<quint8>(c);
        // True comes with the byte that completes a frame. FrameText then holds the data as hex
        // digits, two per byte, without sync and length.
        if (TakeByte(s.rx, s.link.LinkActive, byte)) {
            taken << s.rx.FrameText;
            s.rx.FrameText.clear(); // as the parser leaves it
        }
    }
    QCOMPARE(taken, frames);
    QCOMPARE(int(CurrentReceiverState(s.rx)), state);
}

// What the receiver asks the channel to gather never reaches past the end
// of a frame, so no frame waits for bytes that belong to the next one.
void TestStream::bytesWantedNeverPassAFrameEnd()
{
    AppState s;
    s.link.LinkActive = true;
    s.rx.ExpectedLength = 3;
    // Garbage, a wrong length, a sync inside a frame, a doubled sync, frames
    // back to back and a frame cut off at the end.
    const QByteArray stream =
        QByteArray::fromHex("00 13 FF 05 01 02 03 04 05 FF 03 0A FF 0C FF FF FF 03 01 02 03"
                            "FF 03 04 05 06 07 FF FF 03 08 09 0A FF 03 0B");
    QList<int> frameEnds;
    {
        // A trial run on a copy finds where frames end, so the real pass below can look ahead and
        // still start from an untouched state.
        AppState probe = s;
        for (int i = 0; i < stream.size(); ++i) {
            if (TakeByte(probe.rx, true, quint8(stream[i]))) {
                frameEnds << i;
                probe.rx.FrameText.clear();
            }
        }
    }
    // The ends are at bytes 13, 20 and 25, counted from 0. The doubled sync at 27 and 28 loses the
    // data behind it, and the last frame has just one of its three bytes.
    QCOMPARE(frameEnds.size(), 3);
    for (int i = 0; i < stream.size(); ++i) {
        const int wanted = BytesBeforeAFrameCanEnd(s.rx);
        // Asking for 0 bytes would mean waiting for nothing, so 1 is the least even in the middle
        // of a frame.
        QVERIFY(wanted >= 1);
        for (const int end : frameEnds) {
            if (end >= i) {
                // Byte i is the next to come, so a wait for the wanted bytes ends with byte i +
                // wanted - 1. At byte 9 the receiver hunts and wants 5, which ends at 13, exactly
                // the end of the first frame.
                QVERIFY2(i + wanted - 1 <= end,
                         qPrintable(QStringLiteral("before byte %1").arg(i)));
                // The ends are in rising order, so the first one not behind i is the nearest, and
                // later ones are no tighter.
                break;
            }
        }
        if (TakeByte(s.rx, true, quint8(stream[i])))
            s.rx.FrameText.clear();
    }
    // In step with a clean stream it asks for exactly a frame.
    ResetToHunting(s.rx);
    // Sync, length and three data bytes. The reset before it is needed because the stream above
    // stops inside a frame.
    QCOMPARE(BytesBeforeAFrameCanEnd(s.rx), 5);
}

void TestStream::notificationGuards_data()
{
    QTest::addColumn<int>("eventCode");
    QTest::addColumn<bool>("linkActive");
    QTest::addColumn<bool>("collecting");
    QTest::addColumn<int>("waiting");
    QTest::addColumn<int>("waitingAfter");
    QTest::addColumn<int>("readLengthAfter");

    QTest::newRow("line event reads nothing") << 1001 << true << false << 5 << 5 << 1;
    QTest::newRow("link inactive empties the buffer") << 2 << false << false << 5 << 0 << 0;
    QTest::newRow("900 waiting reads one") << 2 << true << false << 900 << 899 << 1;
    // The limit is 900 waiting bytes: one more, and the backlog is thrown away unless a frame is
    // being collected.
    QTest::newRow("901 waiting while hunting dropped") << 2 << true << false << 901 << 0 << 1;
    // Same backlog, but a frame is under way, so reading goes on byte by byte instead of losing
    // it.
    QTest::newRow("901 waiting while collecting reads one") << 2 << true << true << 901 << 900 << 1;
}

void TestStream::notificationGuards()
{
    QFETCH(int, eventCode);
    QFETCH(bool, linkActive);
    QFETCH(bool, collecting);
    QFETCH(int, waiting);
    QFETCH(int, waitingAfter);
    QFETCH(int, readLengthAfter);

    StreamRig rig;
    rig.ctx.state.link.LinkActive = linkActive;
    rig.ctx.state.rx.ExpectedLength = 3;
    rig.ctx.state.rx.FrameLength = 3;
    // Rows without collecting begin in Synced, so finding Hunting after a dropped backlog is a
    // real change of state.
    SetReceiverState(rig.ctx.state.rx,
                     collecting ? ReceiverState::Collecting : ReceiverState::Synced);
    rig.link.feed(QByteArray(waiting, char(0x11)));
    // A single notification is raised by hand, without pump(), so the count afterwards shows what
    // one call took: 900 leaves 899.
    if (eventCode == link::SerialLink::kDataReceived)
        rig.link.notifyNow();
    else
        rig.link.notifyEvent(eventCode);
    QCOMPARE(rig.link.waitingCount().value_or(-1), waitingAfter);
    QCOMPARE(rig.link.readLength(), readLengthAfter);
    if (waiting == 901 && !collecting)
        QCOMPARE(CurrentReceiverState(rig.ctx.state.rx), ReceiverState::Hunting);
    // An event other than received data yields to the event loop once. The data rows don't yield,
    // as none of them completes a frame.
    QCOMPARE(rig.yields, eventCode == link::SerialLink::kDataReceived ? 0 : 1);
}

void TestStream::parse_data()
{
    QTest::addColumn<QList<int>>("requested");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QStringList>("texts"); // "gauge=text", other gauges stay N/A

    // 0FA0 is 4000 and shows 50000, 12.5 per count; 3C is 60 and shows 4.80, 0.08 per count.
    QTest::newRow("00 01 0C") << QList<int>{0, 1, 12} << "0FA03C"
                              << QStringList{"1=50000", "9=4.80"};
    // The byte of 00 is used up even though its partner is missing, so 3C is still read as
    // register 0C.
    QTest::newRow("00 without 01 shifts nothing")
        << QList<int>{0, 12} << "0F3C" << QStringList{"9=4.80"};
    QTest::newRow("01 without 00 is passed over")
        << QList<int>{1, 12} << "A03C" << QStringList{"9=4.80"};
    // Some of the values: 012C is 300 and shows 1.50, 8C is 140 and shows 90 after taking off 50,
    // 7D is 125 and shows 2.50. Registers 02, 03 and 13 use up their bytes without feeding a
    // gauge, and FA for 14 is passed over because 15 is not in the frame.
    QTest::newRow("19-byte limit ending on 14 leaves INJ LH")
        << (range(0, 0x0D) + QList<int>{0x0F, 0x11, 0x12, 0x13, 0x14})
        << "00100000012C0000"
           "8C"
           "00"
           "00"
           "0B"
           "4B"
           "7D"
           "46"
           "5A"
           "80"
           "20"
           "FA"
        << QStringList{"1=200", "2=1.50", "3=0.00", "12=90", "6=0.000", "7=0.000",
                       "5=22",  "9=6.00", "4=2.50", "10=20", "13=40",   "11=2.56"};
    // The high byte comes first: 00FA is 250 and shows 2.50.
    QTest::newRow("pair at the end")
        << QList<int>{0x12, 0x14, 0x15} << "8000FA" << QStringList{"11=2.56", "14=2.50"};
    QTest::newRow("lower case digits") << QList<int>{0x1A} << "ff" << QStringList{"17=255"};
    QTest::newRow("nothing requested") << QList<int>{} << "" << QStringList{};
    // The complete pair is still shown; register 0C has no byte left, so gauge 9 stays at N/A.
    QTest::newRow("frame shorter than the request")
        << QList<int>{0, 1, 12} << "0FA0" << QStringList{"1=50000"};
}

void TestStream::parse()
{
    QFETCH(QList<int>, requested);
    QFETCH(QString, frame);
    QFETCH(QStringList, texts);

    StreamRig rig;
    for (int r : requested)
        rig.ctx.state.registers.RequestedRegisters[r] = true;
    rig.ctx.state.rx.FrameText = frame;
    rig.ctx.state.rx.ReplyText = QStringLiteral("3C");
    // Off beforehand, so the 1 checked at the end shows that ParseFrame turned notifications on
    // again.
    rig.link.setReceiveThreshold(0);
    ParseFrame(rig.ctx.state.rx, rig.ctx.state.registers, rig.ctx.state.choices, rig.gauges,
               rig.link, rig.ctx.yieldEvents);

    // Gauges a row doesn't name must still read N/A, which catches a byte that slipped to the
    // wrong register.
    for (int g = 1; g <= decode::EngineGauges::kCount; ++g) {
        QString expected = QStringLiteral("N/A");
        for (const QString &t : texts)
            if (t.section(QLatin1Char('='), 0, 0).toInt() == g)
                expected = t.section(QLatin1Char('='), 1);
        QCOMPARE(rig.text(g), expected);
    }
    QCOMPARE(rig.ctx.state.rx.FrameText, QString());
    QCOMPARE(rig.ctx.state.rx.ReplyText, QString());
    QCOMPARE(rig.link.receiveThreshold(), 1);
}

void TestStream::streamDecodesFramesOverTheChannel_data()
{
    QTest::addColumn<bool>("yieldRunsEvents");
    QTest::newRow("yield counted") << false;
    // As in the program: notifications raised while a handler runs events
    // must not nest, or a long hunt would grow the stack byte by byte.
    QTest::newRow("yield runs pending events") << true;
}

void TestStream::streamDecodesFramesOverTheChannel()
{
    QFETCH(bool, yieldRunsEvents);
    StreamRig rig;
    int frames = 0;
    // The rig's own handler has to go first, or both would read from the channel and the count
    // would miss frames.
    QObject::disconnect(&rig.link, &link::SerialLink::receiveNotification, nullptr, nullptr);
    QObject::connect(&rig.link, &link::SerialLink::receiveNotification, [&] {
        frames += OnReceiveNotification(rig.ctx, rig.link, rig.gauges) ? 1 : 0;
    });
    if (yieldRunsEvents)
        rig.onYield = [] { QCoreApplication::processEvents(); };
    rig.request({0, 1, 12, 0x1A});
    // Leftovers, a cut frame, a wrong length, then good frames one chunk each.
    rig.link.feed(QByteArray::fromHex("A5 30 FF 05 01 02 03 04 05"));
    rig.link.feed(QByteArray::fromHex("FF 04 0F A0 3C 10"));
    rig.link.feed(QByteArray::fromHex("FF 04 02 80 4B 80"));
    rig.pump();
    QCOMPARE(rig.text(1), QStringLiteral("8000"));
    QCOMPARE(rig.text(9), QStringLiteral("6.00"));
    QCOMPARE(rig.text(17), QStringLiteral("128"));
    QCOMPARE(rig.link.receiveThreshold(), 1);
    // The two frames with length 04, matching four requested registers; FF 05 was rejected. The
    // texts above are those of the second frame, so the frames were shown in order.
    QCOMPARE(frames, 2);
    QCOMPARE(rig.link.waitingCount().value_or(-1), 0);
}

void TestStream::failureInsideAFrameKeepsTheStreamGoing()
{
    StreamRig rig;
    rig.request({0, 1, 12});
    bool failed = false;
    rig.onYield = [&] {
        // Throws once, when the rpm gauge already has its text and register 0C is still to come.
        // The flag lets the second frame through.
        if (!failed && rig.text(1) != QStringLiteral("N/A")) { // inside the rpm decoder
            failed = true;
            throw std::runtime_error("decoder failed");
        }
    };
    rig.link.feed(QByteArray::fromHex("FF 03 0F A0 3C"));
    // The exception has to be caught inside the notification handler, since Qt does not support
    // exceptions passing through its event loop.
    rig.pump();
    QVERIFY(failed);
    QCOMPARE(rig.text(9), QStringLiteral("N/A")); // the rest of that frame is lost
    QCOMPARE(rig.link.receiveThreshold(), 1);

    rig.link.feed(QByteArray::fromHex("FF 03 02 80 4B"));
    rig.pump();
    QCOMPARE(rig.text(1), QStringLiteral("8000"));
    QCOMPARE(rig.text(9), QStringLiteral("6.00"));
}

void TestStream::screenClosedMidFrameWritesNowhere()
{
    StreamRig rig;
    rig.request({0, 1, 12, 0x1A});
    // The screen closes while the first register's decoder lets events run:
    // it lets go of some gauges and destroys the others.
    rig.onYield = [&] {
        if (rig.yields == 1) {
            // Out of the table but still alive, so its text can be checked below: 4B for register
            // 0C must not reach it.
            rig.gauges.set(9, nullptr);
            // The object itself is gone, so the table has to give null for it; otherwise the last
            // byte, 80, would be written through a dangling pointer.
            rig.states.destroy(17);
        }
    };
    rig.link.feed(QByteArray::fromHex("FF 04 02 80 4B 80"));
    rig.pump();
    QCOMPARE(rig.text(1), QStringLiteral("8000"));
    QCOMPARE(rig.text(9), QStringLiteral("N/A"));
    QVERIFY(rig.gauges.gauge(17) == nullptr);
    // A screen closing in mid-parse must not leave notifications off, or the stream would stop for
    // good.
    QCOMPARE(rig.link.receiveThreshold(), 1);
}

void TestStream::disconnect_data()
{
    QTest::addColumn<bool>("streamOpen");
    QTest::addColumn<bool>("codesOpen");
    QTest::addColumn<bool>("linkActive");
    QTest::newRow("stream open") << true << false << true;
    QTest::newRow("both open") << true << true << true;
    QTest::newRow("engine screen never opened") << false << false << true;
    QTest::newRow("already idle") << false << false << false;
}

void TestStream::disconnect()
{
    QFETCH(bool, streamOpen);
    QFETCH(bool, codesOpen);
    QFETCH(bool, linkActive);

    StreamRig rig;
    FakeSerialLink codes(&rig.clock);
    // The rig opens its channel on construction, so the rows without an open stream have to close
    // it again.
    if (!streamOpen)
        rig.link.close();
    if (codesOpen)
        codes.open();
    rig.ctx.state.link.LinkActive = linkActive;
    DISCONNECTED(rig.ctx, rig.link, &codes);
    QVERIFY(!rig.ctx.state.link.LinkActive);
    QVERIFY(!rig.link.isOpen());
    QVERIFY(!codes.isOpen());
    QCOMPARE(rig.link.written(), QByteArray()); // no stop byte from here
    // Disconnecting again must do no harm, and the second channel may be null.
    DISCONNECTED(rig.ctx, rig.link, nullptr);
    QVERIFY(!rig.ctx.state.link.LinkActive);
}

// Runs with a QCoreApplication and no display, which is enough for the queued notifications.
QTEST_GUILESS_MAIN(TestStream)
#include "tst_stream.moc"
