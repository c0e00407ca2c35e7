// Receiver + frame parser + decoders on a recorded stream of 19-register
// frames, one byte at a time as the channel delivers them. The line brings
// about 960 bytes per second; the counter x_line_rate says how many times
// faster than that one core gets through the stream.

#include "AppContext.h"
#include "CaptureFile.h"
#include "CaptureLink.h"
#include "Clock.h"
#include "EngineGaugeStates.h"
#include "EngineGauges.h"
#include "FakeSerialLink.h"
#include "FrameParser.h"
#include "RecordedStream.h"
#include "StreamReceiver.h"
#include "TestServices.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QTemporaryDir>

#include <memory>

using namespace vortana;

namespace {
constexpr double kLineBytesPerSecond = 960.0;
struct Fixture : test::TestServices
{
    AppContext ctx;
    decode::EngineGaugeStates states;
    decode::EngineGauges &gauges = states.gauges();
    test::FakeSerialLink link;

    Fixture()
    {
        wire(ctx, {.time = Time::System});
        AppState &s = ctx.state;
        s.link.LinkActive = true;
        s.link.ActiveDataScreen = QStringLiteral("ENGINE");
        s.choices.TemperatureUnit = QStringLiteral("C");
        s.choices.SpeedUnit = QStringLiteral("KPH");
        for (int r : test::kStreamRegisters)
            s.registers.RequestedRegisters[r] = true;
        s.rx.ExpectedLength = qint16(std::size(test::kStreamRegisters));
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
    const QByteArray stream = test::RecordedStream(60);
    Fixture f;
    qint64 frames = 0;
    for (auto _ : state) {
        frames = 0;
        for (const char c : stream) {
            if (NISSANRequestReceive::TakeByte(f.ctx.state.rx, f.ctx.state.link.LinkActive,
                                               static_cast<quint8>(c))) {
                NISSANRequestReceive::ParseFrame(f.ctx.state.rx, f.ctx.state.registers,
                                                 f.ctx.state.choices, f.gauges, f.link,
                                                 f.ctx.yieldEvents);
                ++frames;
            }
        }
        benchmark::DoNotOptimize(f.states.at(1).Text());
    }
    report(state, stream.size(), frames);
}

// The channel's notification handler, one read per byte, as the program runs it.
void BM_NotificationHandler(benchmark::State &state)
{
    Fixture f;
    f.link.playFromMemory(test::RecordedStream(60));
    qint64 frames = 0;
    for (auto _ : state) {
        f.link.rewindStream();
        frames = 0;
        while (!f.link.streamDrained())
            frames += NISSANRequestReceive::OnReceiveNotification(f.ctx, f.link, f.gauges);
        benchmark::DoNotOptimize(f.states.at(1).Text());
    }
    report(state, f.link.stream().size(), frames);
}

// The same with --record: every byte also written to a capture file on the disk.
void BM_NotificationHandlerRecorded(benchmark::State &state)
{
    Fixture f;
    QTemporaryDir dir;
    capture::CaptureFile capture(*f.ctx.clock);
    if (!capture.open(dir.filePath(QStringLiteral("capture.txt")))) {
        state.SkipWithError("no capture file");
        return;
    }
    auto *memory = new test::FakeSerialLink;
    memory->playFromMemory(test::RecordedStream(60));
    capture::CaptureLink link(memory, &capture);
    qint64 frames = 0;
    for (auto _ : state) {
        memory->rewindStream();
        frames = 0;
        while (!memory->streamDrained())
            frames += NISSANRequestReceive::OnReceiveNotification(f.ctx, link, f.gauges);
        benchmark::DoNotOptimize(f.states.at(1).Text());
    }
    report(state, memory->stream().size(), frames);
}
} // namespace

BENCHMARK(BM_ReceiverParserDecoders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotificationHandler)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotificationHandlerRecorded)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
