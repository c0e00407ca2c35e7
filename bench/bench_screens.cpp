// Two measured runs of the screens on the offscreen platform: one streamed
// 19-register frame from the channel into the painted gauges of a shown engine
// data screen, and the program's start (Local.Ini, skins, colours) to a shown
// main menu.

#include "AppContext.h"
#include "BarGauge.h"
#include "Clock.h"
#include "FakeSerialLink.h"
#include "HomeWriter.h"
#include "PaintCounter.h"
#include "RecordedStream.h"
#include "ScreenFlow.h"
#include "SkinsAndColors.h"
#include "StartUp.h"
#include "StreamReceiver.h"
#include "TempHome.h"
#include "TestServices.h"
#include "frmEngine.h"

#include <benchmark/benchmark.h>

#include <QApplication>

using namespace vortana;

namespace {

// Members are destroyed in reverse order, so app goes before the temporary home its path points
// into.
struct Program : test::TestServices
{
    test::TempHome home;
    AppContext app;

    Program()
    {
        home.writeShipped(vortana::assets::HomePart::Skins | vortana::assets::HomePart::LocalIni);
        wire(app, {.store = Store::User, .yield = Yield::RunEvents});
        app.home = home.path();
    }
    // The makeLink lambda captures this, so the Program must outlive every link request made
    // through these services. Messages and the about box are replaced by functions that do
    // nothing, so neither can open a window during a run.
    screens::ScreenServices services()
    {
        screens::ScreenServices s;
        s.makeLink = [this](QObject *parent) -> link::SerialLink * {
            return new test::FakeSerialLink(&clock, parent);
        };
        s.showMessage = [](AppContext &, const QString &, QWidget *) {};
        s.showAbout = [](AppContext &, QWidget *) {};
        return s;
    }
};

void BM_FrameIntoPaintedGauges(benchmark::State &st)
{
    Program p;
    // The second callback stays empty because this benchmark builds its screen itself instead of
    // going through the main menu.
    StartUp(p.app, {[](AppContext &ctx) { SkinsAndColors::LoadColors(ctx); }, {}});
    AppState &s = p.app.state;
    s.choices.SpeedUnit = QStringLiteral("KPH");
    s.choices.TemperatureUnit = QStringLiteral("C");
    s.link.LinkActive = true;
    s.link.ActiveDataScreen = QStringLiteral("ENGINE");
    for (const int r : test::kStreamRegisters)
        s.registers.RequestedRegisters[r] = true;
    // Must agree with the number of registers marked above, since it is the count of data bytes in
    // one frame.
    s.rx.ExpectedLength = 19;

    test::FakeSerialLink link;
    decode::EngineGauges gauges;
    screens::frmEngine screen(p.app, &link, &gauges);
    // The screen lives on the stack; deleting it on close would free memory that was never
    // allocated with new.
    screen.setAttribute(Qt::WA_DeleteOnClose, false);
    screen.Load();
    screen.show();
    // Handles the events of the first show before the counter is installed, so those paints stay
    // out of the per-frame figure.
    QCoreApplication::processEvents();

    const QList<QByteArray> frames = test::RecordedFrames(64);
    if (frames.isEmpty()) {
        st.SkipWithError("no frames from the simulated unit");
        return;
    }
    // The paints the gauges really get, so the figure covers drawing.
    test::PaintCounter counter;
    for (int n = 1; n <= 20; ++n)
        screen.ProgressBar(n)->installEventFilter(&counter);
    qsizetype next = 0;
    for (auto _ : st) {
        // The index wraps, so with 64 frames the 65th iteration plays frame 0 again. The empty
        // check above also keeps this modulo from dividing by zero.
        link.playFromMemory(frames[next++ % frames.size()]);
        // One call per byte of a frame: the sync byte, the length and 19 register values make 21.
        for (int b = 0; b < 21; ++b)
            NISSANRequestReceive::OnReceiveNotification(p.app, link, gauges);
    }
    // A gauge still without a value means the loop timed frames that never got through, so the run
    // is reported as an error.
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
        // Each pass starts from a fresh state, so nothing the previous start loaded carries over.
        p.app.state = AppState{};
        screens::ScreenFlow flow(p.app, p.services());
        StartUp(p.app, {[](AppContext &ctx) { SkinsAndColors::LoadColors(ctx); },
                        [&flow](AppContext &) { flow.showMainMenu(); }});
        // Still inside the timed part, so the events queued by showing the menu count towards the
        // start.
        QCoreApplication::processEvents();
        st.PauseTiming();
        // The menu is deleted while the clock is stopped and before flow leaves scope at the end
        // of the pass.
        delete flow.mainMenu();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_StartToShownMainMenu)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform while QApplication is constructed, so the variable has to be set
    // first. A value given by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
