// The capture reader over captures of 0.1, 1 and 10 MB
// in four shapes: a drive as the program records it, a request far longer than a
// unit takes followed by frames, a raw stream of one-register frames, and a whole
// drive pasted as one line. When the reader is linear, bytes_per_second stays flat as the size
// grows.

#include "Capture.h"

#include <benchmark/benchmark.h>

using namespace vortana::capture;

namespace {

QByteArray hexByte(int b)
{
    return QByteArray::number(b & 0xFF, 16).rightJustified(2, '0').toUpper();
}

// Lines of 19-register frames, one a line, as the program writes them.
QByteArray drive(qsizetype size)
{
    QByteArray text("# vortana wire capture\n0.000 > FF FF EF\n0.100 < 10\n0.200 >");
    for (int r = 0; r < 19; ++r)
        text += " 5A " + hexByte(r);
    text += " F0\n";
    for (int i = 0; text.size() < size; ++i) {
        text += QByteArray::number(1 + i / 100) + '.' +
                QByteArray::number(i % 100 * 10).rightJustified(3, '0') + " < FF 13";
        for (int r = 0; r < 19; ++r)
            text += ' ' + hexByte(i + r);
        text += '\n';
    }
    return text;
}

// Half the file one request of register after register, then sync bytes.
QByteArray longRequest(qsizetype size)
{
    QByteArray text("0.000 >");
    while (text.size() < size / 2)
        text += " 5A " + hexByte(text.size());
    text += " F0\n";
    while (text.size() < size)
        text += "1.000 < FF 05 FF FF FF FF FF 05 FF FF FF FF\n";
    return text;
}

QByteArray rawOneRegister(qsizetype size)
{
    QByteArray bytes = QByteArray::fromHex("A508");
    for (int i = 0; bytes.size() < size; ++i)
        bytes += QByteArray::fromHex("FF01") + char(i % 200);
    return bytes;
}

QByteArray oneLine(qsizetype size)
{
    QByteArray text("0 > 5A 08 F0\n0 < A5 08");
    for (int i = 0; text.size() < size; ++i)
        text += " FF 01 " + hexByte(i % 200);
    return text;
}

template <QByteArray (*Make)(qsizetype)> void readOf(benchmark::State &state)
{
    const QByteArray capture = Make(state.range(0));
    qsizetype frames = 0;
    for (auto _ : state) {
        const std::optional<Capture> read = ReadCapture(capture);
        frames = read ? read->frameCount() : 0;
        benchmark::DoNotOptimize(frames);
    }
    state.counters["frames"] = double(frames);
    state.SetBytesProcessed(qint64(state.iterations()) * capture.size());
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(readOf<drive>)->Name("capture/drive")->Apply(sizes);
BENCHMARK(readOf<longRequest>)->Name("capture/long_request")->Apply(sizes)->Arg(1'200'000);
BENCHMARK(readOf<rawOneRegister>)->Name("capture/raw_one_register")->Apply(sizes);
BENCHMARK(readOf<oneLine>)->Name("capture/one_line")->Apply(sizes);

BENCHMARK_MAIN();
