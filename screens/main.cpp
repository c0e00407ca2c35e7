#include "AppContext.h"
#include "AutoConnect.h"
#include "Backdrop.h"
#include "BarGauge.h"
#include "CaptureFile.h"
#include "CaptureLink.h"
#include "Clock.h"
#include "CommandLine.h"
#include "DisplayCheck.h"
#include "DoctorMain.h"
#include "EcuOptions.h"
#include "MessageBoxPrompter.h"
#include "PaintHoldingYield.h"
#include "Paths.h"
#include "PortMap.h"
#include "QtSerialLink.h"
#include "ScreenFlow.h"
#include "SettingsStore.h"
#include "SimulatorThread.h"
#include "SkinsAndColors.h"
#include "StartUp.h"
#include "Version.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Counts the paints of every bar gauge and the frames they show: a frame's
// gauges are painted within a few milliseconds of each other, and the line
// brings the next frame some 22 ms later. Prints the running totals to
// standard error once a second, for a benchmark watching from outside.
class PaintReport : public QObject
{
public:
    explicit PaintReport(QObject *parent) : QObject(parent)
    {
        m_clock.start();
        startTimer(1000);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<vortana::ui::BarGauge *>(watched)) {
            const qint64 now = m_clock.elapsed();
            if (m_paints == 0 || now - m_lastPaintMs > kFrameGapMs)
                ++m_frames;
            ++m_paints;
            m_lastPaintMs = now;
        }
        return false;
    }
    void timerEvent(QTimerEvent *) override
    {
        std::fprintf(stderr, "paint-report ms %lld gauge-paints %lld frames %lld\n",
                     static_cast<long long>(m_clock.elapsed()), m_paints, m_frames);
    }

private:
    static constexpr qint64 kFrameGapMs = 8;
    QElapsedTimer m_clock;
    qint64 m_lastPaintMs = 0;
    long long m_paints = 0;
    long long m_frames = 0;
};

void nameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("vortana"));
    QCoreApplication::setApplicationVersion(QLatin1String(vortana::kVersion));
}

// Qt's own event loop and plain X images, unless the environment chose. The
// serial channel lets go of its descriptor while a frame's bytes cannot have
// come and watches it again before they can: GLib's loop wakes itself up for
// each of those, Qt's does not. A shared-memory image makes every repaint wait
// for a round trip to the X server first, for the server may still be reading
// the last one; a frame's few small gauges cost less to send than to wait for.
void chooseTheDisplayPath()
{
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

void printTo(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Set once an end signal arrived.
bool g_ending = false;

// Every message also goes to standard error: a car computer started at boot has no one
// watching its screen, and its journal is where a fault is looked for afterwards. Once the
// program is ending no box is shown, so none can hold up the end.
class JournalPrompter final : public vortana::Prompter
{
public:
    explicit JournalPrompter(vortana::Prompter &shown) : m_shown(shown) {}
    vortana::Answer prompt(const QString &text, const QString &title, int style) override
    {
        QString line = text;
        line.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ');
        printTo(stderr, QStringLiteral("vortana: %1: %2\n").arg(title, line));
        if (!g_ending)
            return m_shown.prompt(text, title, style);
        switch (style & 7) {
        case vortana::MessageStyle::YesNoCancel:
            return vortana::Answer::Cancel;
        case 4: // Yes, No
            return vortana::Answer::No;
        default:
            return vortana::Answer::Ok;
        }
    }

private:
    vortana::Prompter &m_shown;
};

// An installed program keeps its home in the user's data folder, filled from the
// installed default home; what the user already has there stays as it is.
void prepareHome(const vortana::CommandLine &options)
{
    if (options.homeOrigin != vortana::HomeOrigin::PerUser)
        return;
    QString error;
    if (!vortana::HoldsHome(options.defaultHome)) {
        printTo(stderr, QStringLiteral("vortana: no default home in %1 to fill %2 from\n")
                            .arg(options.defaultHome, options.home));
    } else if (!vortana::SeedHome(options.defaultHome, options.home, &error)) {
        printTo(stderr, QStringLiteral("vortana: the home could not be filled: %1\n").arg(error));
    }
}

// SIGTERM (systemd stopping the unit, the power going down), SIGINT and SIGHUP end the
// program as EXIT does, so the choices made on the main menu are saved. The handler only
// writes a byte; the event loop does the rest.
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[0], &byte, 1);
}

bool catchEndSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // Options are answered before the application object exists: it needs a display, and
    // a car computer's shell may have none.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const vortana::CommandLine options = vortana::ParseCommandLine(
        arguments, vortana::CurrentHomeSources(argv[0]), QLatin1String(vortana::kVersion));
    switch (options.action) {
    case vortana::CommandLine::Action::Help:
    case vortana::CommandLine::Action::Version:
        printTo(stdout, options.message);
        return 0;
    case vortana::CommandLine::Action::UsageError:
        printTo(stderr, options.message);
        return vortana::kUsageErrorExit;
    case vortana::CommandLine::Action::Run:
        break;
    }
    prepareHome(options);

    // The link doctor runs over SSH on the car computer: no display, no windows.
    if (options.diagnose) {
        QCoreApplication core(argc, argv);
        nameTheProgram();
        vortana::doctor::DoctorOptions doctor;
        doctor.home = options.home;
        doctor.device = options.port;
        doctor.comPort = options.com;
        doctor.seconds = options.seconds;
        doctor.json = options.json;
        doctor.recordPath = options.record;
        return vortana::doctor::RunDiagnosis(doctor);
    }

    // A kiosk started before its display is there must say so and end, so that its unit's
    // start limit can stop the retries; Qt would abort with a core dump instead.
    if (const QString problem = vortana::DisplayProblem(arguments); !problem.isEmpty()) {
        printTo(stderr, problem + u'\n');
        return vortana::kNoDisplayExit;
    }
    chooseTheDisplayPath();
    vortana::CatchDisplayFailure(arguments);
    QApplication application(argc, argv);
    vortana::EndDisplayCatch();
    nameTheProgram();
    // The program ends when the main menu closes, not when the last window does:
    // screens hand over to each other by closing themselves.
    QApplication::setQuitOnLastWindowClosed(false);

    vortana::SystemClock clock;
    vortana::QSettingsStore settings;
    vortana::ui::MessageBoxPrompter boxes;
    JournalPrompter prompter(boxes);
    vortana::AppContext app;
    app.home = options.home;
    app.clock = &clock;
    app.settings = &settings;
    app.prompter = &prompter;
    app.yieldEvents = vortana::ui::yieldHoldingPaints;

    // Before any screen is made: the first one already fills the display.
    vortana::ui::Backdrop::Enable(options.fullscreen);
    if (options.hideCursor)
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);

    vortana::PortMap ports;
    // --port names the device of every port, as it does for the link doctor.
    if (!options.port.isEmpty())
        ports.setOverride(options.port);
    // The demo's unit runs on a thread of its own, so it keeps answering while
    // the handshake and the scan block this one.
    std::unique_ptr<vortana::ecusim::SimulatorThread> simulator;
    if (options.demo) {
        // The demo unit offers the registers with a gauge of their own, so the
        // 19 a stream may carry light up as many gauges as they can.
        vortana::ecusim::EcuOptions unit;
        unit.offered = vortana::ecusim::parseRegisterList(
                           QStringLiteral("00-01,04-0D,0F,11-12,14-17,1A-1D,22-23"))
                           .value_or(unit.offered);
        simulator = std::make_unique<vortana::ecusim::SimulatorThread>(unit);
        QString error;
        if (simulator->start(&error)) {
            ports.setOverride(simulator->slavePath());
        } else {
            QMessageBox::warning(nullptr, QStringLiteral("VORTANA"),
                                 QStringLiteral("The demo unit could not start: ") + error);
            simulator.reset();
        }
    }

    // --record: every channel writes into one capture, in the order things happen.
    std::unique_ptr<vortana::CaptureFile> capture;
    if (!options.record.isEmpty()) {
        capture = std::make_unique<vortana::CaptureFile>(clock);
        QString error;
        if (!capture->open(options.record, &error)) {
            QMessageBox::warning(nullptr, QStringLiteral("VORTANA"),
                                 QStringLiteral("The capture %1 could not be written: %2")
                                     .arg(options.record, error));
            capture.reset();
        }
    }

    vortana::screens::ScreenServices services;
    services.logDrives = options.log;
    services.makeLink = [&ports, &capture](QObject *parent) -> vortana::SerialLink * {
        auto *link =
            new vortana::QtSerialLink([&ports](int port) { return ports.deviceFor(port); });
        if (capture)
            return new vortana::CaptureLink(link, capture.get(), parent);
        link->setParent(parent);
        return link;
    };
    vortana::screens::ScreenFlow flow(app, services);
    QObject::connect(&flow, &vortana::screens::ScreenFlow::finished, &application,
                     &QApplication::quit, Qt::QueuedConnection);

    std::unique_ptr<QSocketNotifier> endSignal;
    if (catchEndSignals()) {
        endSignal = std::make_unique<QSocketNotifier>(g_signalPipe[1], QSocketNotifier::Read);
        QObject::connect(endSignal.get(), &QSocketNotifier::activated, &application, [&flow] {
            char byte;
            [[maybe_unused]] const ssize_t got = ::read(g_signalPipe[1], &byte, 1);
            g_ending = true;
            if (vortana::screens::frmMain *menu = flow.mainMenu())
                menu->close();
            // exit(), not quit(): it ends every running loop, a message box's included,
            // where quit() first asks the open windows, which a box may refuse. A start-up
            // still under way then skips the main loop.
            QCoreApplication::exit(0);
        });
    }

    vortana::StartUp(
        app, {[](vortana::AppContext &ctx) { vortana::SkinsAndColors::LoadColors(ctx); },
              [&](vortana::AppContext &ctx) {
                  ports.setLocalIniPath(ctx.state.skin.LocalIniPath);
                  flow.showMainMenu();
                  // One line per start, so a journal tells which home and skin ran.
                  const vortana::SkinSettings &skin = ctx.state.skin;
                  printTo(stderr, QStringLiteral("vortana: main menu shown; home %1; %2\n")
                                      .arg(ctx.home, skin.UseSkins ? QStringLiteral("skin %1 %2")
                                                                         .arg(skin.SkinScheme,
                                                                              skin.FormResolution)
                                                                   : QStringLiteral("skins off")));
              }});
    if (options.paintReport)
        application.installEventFilter(new PaintReport(&application));
    // As a driver would: CONNECT until the unit answers, then DATA 1.
    std::unique_ptr<vortana::screens::AutoConnect> autoConnect;
    if (options.autoConnect) {
        autoConnect = std::make_unique<vortana::screens::AutoConnect>(app, flow);
        autoConnect->start();
    }
    const int result = g_ending ? 0 : QApplication::exec();
    if (simulator)
        simulator->stop();
    return result;
}
