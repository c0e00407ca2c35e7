// The real channel (QtSerialLink over QSerialPort) on a pseudo-terminal, fed
// from the far end as a serial line feeds it, drained by a handler that reads
// one byte per receive notification as the stream receiver does. The figure
// is the cost of one byte through the driver, the event loop and the
// channel; cpu_pct_at_line_rate is that cost times the line's 960 bytes per
// second, the share of one core the channel takes while streaming.

#include "QtSerialLink.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <ctime>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace vortana;

namespace {

constexpr double kLineBytesPerSecond = 960.0;

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The unit's end of the cable: the master side of a raw pseudo-terminal.
struct Line
{
    int master = -1;
    int slave = -1;
    QString path;

    Line()
    {
        char name[256] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
            return;
        termios tio{};
        tcgetattr(slave, &tio);
        cfmakeraw(&tio);
        tcsetattr(slave, TCSANOW, &tio);
        path = QString::fromLocal8Bit(name);
    }
    ~Line()
    {
        if (master >= 0)
            ::close(master);
        if (slave >= 0)
            ::close(slave);
    }
};

// Bytes written `chunk` at a time (1: one byte per write, as a line at 9600
// baud hands them over; 21: a whole 19-register frame at once), each chunk
// drained through the notifications before the next is written.
void BM_QtSerialLinkPerByte(benchmark::State &state)
{
    const int chunk = int(state.range(0));
    Line line;
    if (line.path.isEmpty()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    link::QtSerialLink link([&line](int) { return line.path; });
    if (!link.open()) {
        state.SkipWithError("the channel did not open");
        return;
    }
    qint64 received = 0;
    qint64 notifications = 0;
    QObject::connect(&link, &link::SerialLink::receiveNotification, [&] {
        ++notifications;
        if (link.waitingCount().value_or(0) > 900) // the receiver's backlog check
            return;
        if (const auto byte = link.read())
            received += byte->size();
    });
    link.setReadLength(1);
    link.setReceiveThreshold(1);

    QByteArray bytes(chunk, '\0');
    for (int i = 0; i < chunk; ++i)
        bytes[i] = char(i == 0 ? 0xFF : i);
    qint64 expected = 0;
    const double cpuStart = threadCpuSeconds();
    for (auto _ : state) {
        if (::write(line.master, bytes.constData(), size_t(chunk)) != chunk) {
            state.SkipWithError("write failed");
            break;
        }
        expected += chunk;
        QElapsedTimer guard;
        guard.start();
        while (received < expected && guard.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (received < expected) {
            state.SkipWithError("bytes were lost");
            break;
        }
    }
    const double cpuPerByte =
        (threadCpuSeconds() - cpuStart) / (double(state.iterations()) * chunk);
    const double bytesTotal = double(state.iterations()) * chunk;
    state.SetBytesProcessed(int64_t(bytesTotal));
    state.counters["notifications_per_byte"] = double(notifications) / bytesTotal;
    state.counters["cpu_us_per_byte"] = cpuPerByte * 1e6;
    // CPU seconds per byte times the line's bytes per second, in per cent of a core.
    state.counters["cpu_pct_at_line_rate"] = 100.0 * cpuPerByte * kLineBytesPerSecond;
}
BENCHMARK(BM_QtSerialLinkPerByte)->Arg(1)->Arg(21)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
