// Two measured runs of the screens on the offscreen platform: one streamed
// 19-register frame from the channel into the painted gauges of a shown engine
// data screen, and the program's start (Local.Ini, skins, colours) to a shown
// main menu.

#include "AppContext.h"
#include "BarGauge.h"
#include "Clock.h"
#include "EcuModel.h"
#include "FakeSerialLink.h"
#include "HomeWriter.h"
#include "RecordingPrompter.h"
#include "ScreenFlow.h"
#include "SettingsStore.h"
#include "SkinsAndColors.h"
#include "StartUp.h"
#include "StreamReceiver.h"
#include "frmEngine.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QTemporaryDir>

using namespace vortana;

namespace {

// Counts the paints the gauges really get, so the figure covers drawing.
class PaintCounter final : public QObject
{
public:
    // Counts from the moment the filter is installed; the benchmark divides it by the iterations
    // at the end.
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on to the gauge. True would swallow the paint, and the figure
        // would no longer include drawing.
        return false;
    }
};

// The stream channel playing bytes from memory, one per read, as a notification takes them.
class MemoryLink final : public SerialLink
{
public:
    QByteArray bytes;
    // Index of the next byte to hand out. The benchmark sets it back to 0 whenever it puts a new
    // frame in bytes.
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
    std::optional<int> waitingCount() override { return int(bytes.size() - at); }
    bool discard() override
    {
        // Moving the index to the end makes the rest count as read: waitingCount() then gives 0
        // and read() an empty array.
        at = bytes.size();
        return true;
    }
    bool send(const QByteArray &) override { return true; }
    std::optional<QByteArray> read() override
    {
        // Past the end the answer is an empty array, not nullopt, so running dry is told apart
        // from having no result at all.
        if (at >= bytes.size())
            return QByteArray();
        return bytes.mid(at++, 1);
    }
    int eventCode() const override { return kDataReceived; }
    bool waitForBytes(int) override { return at < bytes.size(); }
};

// Nineteen registers, with 0x0E and 0x10 left out. The count must agree with ExpectedLength and
// with the 21-byte frames cut below, which are 2 head bytes and 19 values.
constexpr int kRegisters[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09,
                              0x0A, 0x0B, 0x0C, 0x0D, 0x0F, 0x11, 0x12, 0x13, 0x14};

// Complete frames as the simulated unit sends them after a full request.
QList<QByteArray> recordedFrames(int count)
{
    // Plays the requests against the simulated unit on a made-up time, so no real waiting is
    // needed, then cuts the stream into frames at each FF 13 head.
    ecusim::EcuModel unit;
    qint64 now = 0;
    unit.receive(QByteArray::fromHex("FFFFEF"), now);
    for (const int r : kRegisters) {
        unit.receive(quint8(0x5A), now += 25);
        unit.receive(quint8(r), now += 25);
        unit.receive(quint8(0x30), now += 25);
    }
    // Moves past the single register requests and throws away what they left due, so that the
    // stream collected below starts with the full request.
    now += 1000;
    unit.takeDue(now);
    for (const int r : kRegisters) {
        unit.receive(quint8(0x5A), now);
        unit.receive(quint8(r), now);
    }
    unit.receive(quint8(0xF0), now);
    QByteArray stream;
    // Takes twice as many time steps as frames wanted, 128 for 64, to leave room for steps that
    // bring no complete frame.
    for (int s = 0; s < count * 2; ++s)
        stream += unit.takeDue(now += 25);
    QList<QByteArray> frames;
    const QByteArray head = QByteArray::fromHex("FF13");
    for (qsizetype at = stream.indexOf(head); at >= 0 && frames.size() < count;
         at = stream.indexOf(head, at + 2)) {
        // A head too near the end of the stream has no complete frame behind it and is left out:
        // in 100 bytes the last usable head is at 79.
        if (at + 21 <= stream.size())
            frames << stream.mid(at, 21);
    }
    return frames;
}

// The app holds plain pointers to the clock, the prompter and the settings. It is declared last,
// so it is destroyed first and the pointers stay valid for its whole life.
struct Program
{
    QTemporaryDir home;
    QTemporaryDir config;
    test::FakeClock clock;
    test::RecordingPrompter prompter;
    std::unique_ptr<QSettingsStore> settings;
    AppContext app;

    Program()
    {
        // Has to come before the settings store is created, so that the store lands in the
        // temporary folder and not in the user's own configuration.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        Assets::writeHome(home.path(), Assets::HomePart::Skins | Assets::HomePart::LocalIni);
        settings = std::make_unique<QSettingsStore>();
        app.home = home.path();
        app.clock = &clock;
        app.prompter = &prompter;
        app.settings = settings.get();
        app.yieldEvents = [] { QCoreApplication::processEvents(); };
    }
    screens::ScreenServices services()
    {
        screens::ScreenServices s;
        s.makeLink = [this](QObject *parent) -> SerialLink * {
            return new test::FakeSerialLink(&clock, parent);
        };
        // Does nothing, because a modal dialog would stop the run until somebody closed it.
        s.showMessage = [](AppContext &, const QString &, QWidget *) {};
        s.showAbout = [](AppContext &, QWidget *) {};
        return s;
    }
};

// Sets up the program state of a running link by hand, shows the screen once, and then times just
// the way of 21 bytes through the receiver to the gauges.
void BM_FrameIntoPaintedGauges(benchmark::State &st)
{
    Program p;
    StartUp(p.app, {[](AppContext &ctx) { SkinsAndColors::LoadColors(ctx); }, {}});
    AppState &s = p.app.state;
    s.SpeedUnit = QStringLiteral("KPH");
    s.TemperatureUnit = QStringLiteral("C");
    s.LinkActive = true;
    s.ActiveDataScreen = QStringLiteral("ENGINE");
    for (const int r : kRegisters)
        s.RequestedRegisters[r] = true;
    s.ExpectedLength = 19;

    MemoryLink link;
    EngineGauges gauges;
    screens::frmEngine screen(p.app, &link, &gauges);
    // The screen lives on the stack, so Qt must not delete it when it closes.
    screen.setAttribute(Qt::WA_DeleteOnClose, false);
    screen.Load();
    screen.show();
    // Lets the first paints of showing the window happen before the counter is installed, so they
    // are not counted as paints of a frame.
    QCoreApplication::processEvents();

    const QList<QByteArray> frames = recordedFrames(64);
    // Without frames the modulo in the loop would divide by zero.
    if (frames.isEmpty()) {
        st.SkipWithError("no frames from the simulated unit");
        return;
    }
    PaintCounter counter;
    for (int n = 1; n <= 20; ++n)
        screen.ProgressBar(n)->installEventFilter(&counter);
    qsizetype next = 0;
    for (auto _ : st) {
        // Goes round the recorded frames: with 64 of them, iteration 64 takes frame 0 again.
        link.bytes = frames[next++ % frames.size()];
        link.at = 0;
        // One notification for each byte, as the link gives one byte per read; after 21 calls the
        // frame is used up.
        for (int b = 0; b < 21; ++b)
            NISSANRequestReceive::OnReceiveNotification(p.app, link, gauges);
    }
    // A gauge still at N/A means the receiver dropped the frames, and the times would measure
    // nothing useful.
    if (screen.ProgressBar(1)->Text() == QLatin1String("N/A"))
        st.SkipWithError("the frames reached no gauge");
    st.SetItemsProcessed(st.iterations());
    st.counters["gauge_paints_per_frame"] = double(counter.paints) / double(st.iterations());
    st.counters["frames_per_s"] =
        benchmark::Counter(double(st.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameIntoPaintedGauges)->Unit(benchmark::kMicrosecond);

void BM_StartToShownMainMenu(benchmark::State &st)
{
    Program p;
    for (auto _ : st) {
        // Each pass starts from a fresh state, so nothing loaded by the pass before shortens this
        // one. The home and the services are outside the state and stay.
        p.app.state = AppState{};
        screens::ScreenFlow flow(p.app, p.services());
        StartUp(p.app, {[](AppContext &ctx) { SkinsAndColors::LoadColors(ctx); },
                        [&flow](AppContext &) { flow.showMainMenu(); }});
        QCoreApplication::processEvents();
        st.PauseTiming();
        // Taking the menu down is no part of a start, so the timer is stopped for it.
        delete flow.mainMenu();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_StartToShownMainMenu)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // A platform chosen by the caller is kept. This has to be done before QApplication is
    // constructed, since the platform plugin is loaded there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The menu is deleted in every pass; losing the last window must not ask the application to
    // quit between passes.
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
