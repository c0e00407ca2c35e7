// Receiver + frame parser + decoders on a recorded stream of 19-register
// frames, one byte at a time as the channel delivers them. The line brings
// about 960 bytes per second; the counter x_line_rate says how many times
// faster than that one core gets through the stream.

#include "AppContext.h"
#include "Clock.h"
#include "EngineGauges.h"
#include "FrameParser.h"
#include "SerialLink.h"
#include "StreamReceiver.h"

#ifdef VORTANA_BENCH_WITH_ECUSIM
#include "EcuModel.h"
#endif

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <memory>
#include <random>

using namespace vortana;

namespace {
constexpr double kLineBytesPerSecond = 960.0;
constexpr int kRegisters[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09,
                              0x0A, 0x0B, 0x0C, 0x0D, 0x0F, 0x11, 0x12, 0x13, 0x14};

// A channel that plays bytes from memory, one per read, for the handler path.
class MemoryLink final : public SerialLink
{
public:
    QByteArray bytes;
    qsizetype at = 0;
    int threshold = 1;

    bool setPortNumber(int) override { return true; }
    int portNumber() const override { return 1; }
    bool open() override { return true; }
    void close() override {}
    bool isOpen() const override { return true; }
    void setReadLength(int) override {}
    int readLength() const override { return 1; }
    void setReceiveThreshold(int t) override { threshold = t; }
    int receiveThreshold() const override { return threshold; }
    // At the line's pace only a few bytes ever wait between two notifications.
    std::optional<int> waitingCount() override
    {
        return int(std::min<qsizetype>(bytes.size() - at, 8));
    }
    bool discard() override
    {
        at = bytes.size();
        return true;
    }
    bool send(const QByteArray &) override { return true; }
    std::optional<QByteArray> read() override
    {
        if (at >= bytes.size())
            return QByteArray();
        return bytes.mid(at++, 1);
    }
    int eventCode() const override { return kDataReceived; }
    bool waitForBytes(int) override { return at < bytes.size(); }
};

// About a minute of stream: recorded from the simulated unit when it is
// built, otherwise frames of random register bytes.
QByteArray recordedStream()
{
#ifdef VORTANA_BENCH_WITH_ECUSIM
    ecusim::EcuModel unit;
    qint64 now = 0;
    unit.receive(QByteArray::fromHex("FFFFEF"), now);
    for (int r : kRegisters) {
        now += 25;
        unit.receive(quint8(0x5A), now);
        now += 25;
        unit.receive(quint8(r), now);
    }
    now += 25;
    unit.takeDue(now); // the answers to the request
    unit.receive(quint8(0xF0), now);
    QByteArray stream;
    for (int second = 0; second < 60; ++second) {
        now += 1000;
        stream += unit.takeDue(now);
    }
    return stream;
#else
    std::mt19937 random(1);
    QByteArray stream;
    for (int frame = 0; frame < 45 * 60; ++frame) {
        stream += char(0xFF);
        stream += char(std::size(kRegisters));
        for (std::size_t i = 0; i < std::size(kRegisters); ++i)
            stream += char(random() & 0xFF);
    }
    return stream;
#endif
}

struct Fixture
{
    SystemClock systemClock;
    AppContext ctx;
    std::array<std::unique_ptr<GaugeState>, EngineGauges::kCount> owned;
    EngineGauges gauges;
    MemoryLink link;

    Fixture()
    {
        ctx.clock = &systemClock;
        AppState &s = ctx.state;
        s.LinkActive = true;
        s.ActiveDataScreen = QStringLiteral("ENGINE");
        s.TemperatureUnit = QStringLiteral("C");
        s.SpeedUnit = QStringLiteral("KPH");
        for (int r : kRegisters)
            s.RequestedRegisters[r] = true;
        s.ExpectedLength = qint16(std::size(kRegisters));
        for (int i = 0; i < EngineGauges::kCount; ++i) {
            owned[i] = std::make_unique<GaugeState>();
            gauges.set(i + 1, owned[i].get());
        }
    }
};

void report(benchmark::State &state, qsizetype bytes, qint64 frames)
{
    const auto total = static_cast<int64_t>(state.iterations()) * bytes;
    state.SetBytesProcessed(total);
    state.counters["x_line_rate"] =
        benchmark::Counter(double(total) / kLineBytesPerSecond, benchmark::Counter::kIsRate);
    state.counters["frames"] = double(frames);
}

// The sans-IO framing core handing every complete frame to the parser.
void BM_ReceiverParserDecoders(benchmark::State &state)
{
    const QByteArray stream = recordedStream();
    Fixture f;
    qint64 frames = 0;
    for (auto _ : state) {
        frames = 0;
        for (const char c : stream) {
            if (NISSANRequestReceive::TakeByte(f.ctx.state, static_cast<quint8>(c))) {
                NISSANRequestReceive::ParseFrame(f.ctx, f.link, f.gauges);
                ++frames;
            }
        }
        benchmark::DoNotOptimize(f.owned[0]->Text());
    }
    report(state, stream.size(), frames);
}

// The channel's notification handler, one read per byte, as the program runs it.
void BM_NotificationHandler(benchmark::State &state)
{
    Fixture f;
    f.link.bytes = recordedStream();
    qint64 frames = 0;
    for (auto _ : state) {
        f.link.at = 0;
        frames = 0;
        while (f.link.at < f.link.bytes.size())
            frames += NISSANRequestReceive::OnReceiveNotification(f.ctx, f.link, f.gauges);
        benchmark::DoNotOptimize(f.owned[0]->Text());
    }
    report(state, f.link.bytes.size(), frames);
}
} // namespace

BENCHMARK(BM_ReceiverParserDecoders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotificationHandler)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
