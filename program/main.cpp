#include "AlertSettings.h"
#include "AppContext.h"
#include "AutoConnect.h"
#include "Backdrop.h"
#include "CaptureFile.h"
#include "CaptureLink.h"
#include "Clock.h"
#include "CommandLine.h"
#include "DemoUnit.h"
#include "DisplayCheck.h"
#include "DoctorMain.h"
#include "EndSignals.h"
#include "JournalPrompter.h"
#include "LiveBoard.h"
#include "LogTools.h"
#include "MessageBoxPrompter.h"
#include "PaintHoldingYield.h"
#include "PaintReport.h"
#include "Paths.h"
#include "PortMap.h"
#include "QtSerialLink.h"
#include "ReportMain.h"
#include "ReviewPlayer.h"
#include "ScreenFlow.h"
#include "SettingsStore.h"
#include "SkinsAndColors.h"
#include "Speech.h"
#include "StartUp.h"
#include "Version.h"
#include "WebService.h"
#include "WebSettings.h"
#include "frmEngine.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>
#include <memory>

using namespace vortana;
using program::PrintTo;

namespace {

void nameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("vortana"));
    QCoreApplication::setApplicationVersion(QLatin1String(kVersion));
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

// An installed program keeps its home in the user's data folder, filled from the
// installed default home; what the user already has there stays as it is.
// A new, empty folder given as the home is filled the same way: nothing in it can be the
// user's yet.
void prepareHome(const program::CommandLine &options)
{
    const bool newFolder =
        options.homeOrigin != program::HomeOrigin::ProgramFolder &&
        QFileInfo(options.home).isDir() &&
        QDir(options.home)
            .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (options.homeOrigin != program::HomeOrigin::PerUser && !newFolder)
        return;
    QString error;
    if (!HoldsHome(options.defaultHome)) {
        PrintTo(stderr, QStringLiteral("vortana: no default home in %1 to fill %2 from\n")
                            .arg(options.defaultHome, options.home));
    } else if (!SeedHome(options.defaultHome, options.home, &error)) {
        PrintTo(stderr, QStringLiteral("vortana: the home could not be filled: %1\n").arg(error));
    }
}

// The link doctor runs over SSH on the car computer: no display, no windows.
int diagnose(int argc, char *argv[], const program::CommandLine &options)
{
    QCoreApplication core(argc, argv);
    nameTheProgram();
    return doctor::RunDiagnosis(options.doctor);
}

// A warning before any screen: a file's name in it is shown as written, never as markup.
void warn(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("VORTANA"), text);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// The demo's unit is vortana-ecusim, installed and built beside the program, in a
// process of its own, so it keeps answering while the handshake and the scan block
// this thread. Null when it could not start.
std::unique_ptr<program::DemoUnit> startDemoUnit(PortMap &ports)
{
    auto unit = std::make_unique<program::DemoUnit>(QCoreApplication::applicationDirPath());
    QString error;
    if (!unit->start(&error)) {
        warn(QStringLiteral("The demo unit could not start: ") + error);
        return nullptr;
    }
    ports.setOverride(unit->terminal());
    return unit;
}

// --record: every channel writes into one capture, in the order things happen.
std::unique_ptr<capture::CaptureFile> openCapture(const QString &path, Clock &clock)
{
    auto capture = std::make_unique<capture::CaptureFile>(clock);
    QString error;
    if (!capture->open(path, &error)) {
        warn(QStringLiteral("The capture %1 could not be written: %2").arg(path, error));
        return nullptr;
    }
    return capture;
}

// One line per start, so a journal tells which home and skin ran.
void reportStart(const AppContext &ctx)
{
    const SkinSettings &skin = ctx.state.skin;
    PrintTo(stderr,
            QStringLiteral("vortana: main menu shown; home %1; %2\n")
                .arg(ctx.home,
                     skin.UseSkins
                         ? QStringLiteral("skin %1 %2").arg(skin.SkinScheme, skin.FormResolution)
                         : QStringLiteral("skins off")));
}

// The voice or tone of the alerts, made once Local.Ini is known; where there is
// none, one line says so at start and the alerts go to standard error alone.
std::unique_ptr<alerts::Speaker> makeAlertSpeaker(const AppContext &ctx)
{
    const alerts::AlertSettings settings = alerts::ReadAlertSettings(ctx.state.skin.LocalIniPath);
    if (!settings.enabled)
        return nullptr;
    QString why;
    std::unique_ptr<alerts::Speaker> speaker = alerts::MakeSpeaker(settings, &why);
    if (!speaker)
        PrintTo(stderr, QStringLiteral("vortana: alerts are silent: %1\n").arg(why));
    return speaker;
}

// --replay: the capture on the engine data screen instead of the main menu; its
// CLOSE ends the program. The file was read before any window was made.
void showReplay(AppContext &ctx, const capture::Capture &replay, const QString &path)
{
    screens::frmEngine *engine =
        screens::OpenCaptureReplay(ctx, replay, QFileInfo(path).fileName());
    QObject::connect(engine, &ui::Screen::closed, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    engine->show();
}

// [Web] Enabled: the phone page on a thread of its own, fed from the board the
// screens leave their frames on. A page that cannot listen is one line, and the
// display goes on without it.
std::unique_ptr<web::WebService> startWebPage(AppContext &ctx, LiveBoard &board)
{
    QString problem;
    const web::WebSettings settings = web::ReadWebSettings(ctx.state.skin.LocalIniPath, &problem);
    if (!problem.isEmpty())
        PrintTo(stderr, QStringLiteral("vortana: the phone page is off: %1\n").arg(problem));
    if (!settings.enabled)
        return nullptr;
    QString error;
    std::unique_ptr<web::WebService> service =
        web::WebService::Start(board, settings, ctx.home, &error);
    if (!service) {
        PrintTo(stderr, QStringLiteral("vortana: the phone page could not listen on port %1: %2\n")
                            .arg(settings.port)
                            .arg(error));
        return nullptr;
    }
    ctx.live = &board;
    PrintTo(stderr,
            QStringLiteral("vortana: phone page on %1\n")
                .arg(web::PageAddresses(settings, service->port()).join(QStringLiteral(", "))));
    return service;
}

// What the screens are given: drive logs on request, the speaker once made, and
// channels on the ports' devices, each recording into the capture when there is one.
screens::ScreenServices screenServices(const program::CommandLine &options, PortMap &ports,
                                       const std::unique_ptr<capture::CaptureFile> &capture,
                                       const std::unique_ptr<alerts::Speaker> &speaker)
{
    screens::ScreenServices services;
    services.logDrives = options.log;
    services.speaker = [&speaker] { return speaker.get(); };
    services.makeLink = [&ports, &capture](QObject *parent) -> link::SerialLink * {
        auto *link = new link::QtSerialLink([&ports](int port) { return ports.deviceFor(port); });
        if (capture)
            return new capture::CaptureLink(link, capture.get(), parent);
        link->setParent(parent);
        return link;
    };
    return services;
}

// An end signal closes the main menu and ends every running loop.
void endOnSignals(program::EndSignals &endSignals, program::JournalPrompter &prompter,
                  screens::ScreenFlow &flow)
{
    QObject::connect(&endSignals, &program::EndSignals::ending, qApp, [&prompter, &flow] {
        prompter.setEnding();
        if (screens::frmMain *menu = flow.mainMenu())
            menu->close();
        // exit(), not quit(): it ends every running loop, a message box's included,
        // where quit() first asks the open windows, which a box may refuse. A start-up
        // still under way then skips the main loop.
        QCoreApplication::exit(0);
    });
}

// --port names the device of every port, as it does for the link doctor; --demo puts
// the simulated unit on them, which runs as long as the returned unit is kept.
std::unique_ptr<program::DemoUnit> choosePorts(const program::CommandLine &options, PortMap &ports)
{
    if (!options.port.isEmpty())
        ports.setOverride(options.port);
    if (options.demo)
        return startDemoUnit(ports);
    return nullptr;
}

AppContext contextOf(const program::CommandLine &options, Clock &clock, SettingsStore &settings,
                     Prompter &prompter)
{
    AppContext app;
    app.home = options.home;
    app.clock = &clock;
    app.settings = &settings;
    app.prompter = &prompter;
    app.yieldEvents = ui::YieldHoldingPaints;
    return app;
}

int runScreens(int argc, char *argv[], const QStringList &arguments,
               const program::CommandLine &options, const std::optional<capture::Capture> &replay)
{
    // A kiosk started before its display is there must say so and end, so that its unit's
    // start limit can stop the retries; Qt would abort with a core dump instead.
    if (const QString problem = program::DisplayProblem(arguments); !problem.isEmpty()) {
        PrintTo(stderr, problem + u'\n');
        return program::kNoDisplayExit;
    }
    chooseTheDisplayPath();
    program::CatchDisplayFailure(arguments);
    QApplication application(argc, argv);
    program::EndDisplayCatch();
    nameTheProgram();
    // The program ends when the main menu closes, not when the last window does:
    // screens hand over to each other by closing themselves.
    QApplication::setQuitOnLastWindowClosed(false);

    SystemClock clock;
    QSettingsStore settings;
    ui::MessageBoxPrompter boxes;
    program::JournalPrompter prompter(boxes);
    // Before the context that points at it: the screens may publish until they go.
    LiveBoard board;
    AppContext app = contextOf(options, clock, settings, prompter);

    // Before any screen is made: the first one already fills the display.
    ui::Backdrop::Enable(options.fullscreen);
    if (options.hideCursor)
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);

    PortMap ports;
    std::unique_ptr<program::DemoUnit> demoUnit = choosePorts(options, ports);
    std::unique_ptr<capture::CaptureFile> capture;
    if (!options.record.isEmpty())
        capture = openCapture(options.record, clock);

    std::unique_ptr<alerts::Speaker> speaker;
    screens::ScreenFlow flow(app, screenServices(options, ports, capture, speaker));
    QObject::connect(&flow, &screens::ScreenFlow::finished, &application, &QApplication::quit,
                     Qt::QueuedConnection);

    std::unique_ptr<web::WebService> webPage;

    program::EndSignals endSignals;
    endOnSignals(endSignals, prompter, flow);

    StartUp(app, {[](AppContext &ctx) { SkinsAndColors::LoadColors(ctx); },
                  [&](AppContext &ctx) {
                      ports.setLocalIniPath(ctx.state.skin.LocalIniPath);
                      webPage = startWebPage(ctx, board);
                      if (replay) {
                          showReplay(ctx, *replay, options.replay);
                          return;
                      }
                      flow.showMainMenu();
                      reportStart(ctx);
                      speaker = makeAlertSpeaker(ctx);
                  }});
    if (options.paintReport)
        application.installEventFilter(new program::PaintReport(&application));
    // As a driver would: CONNECT until the unit answers, then DATA 1.
    std::unique_ptr<program::AutoConnect> autoConnect;
    if (options.autoConnect) {
        autoConnect = std::make_unique<program::AutoConnect>(app, flow);
        autoConnect->start();
    }
    const int result = endSignals.arrived() ? 0 : QApplication::exec();
    if (demoUnit)
        demoUnit->stop();
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    // Options are answered before the application object exists: it needs a display, and
    // a car computer's shell may have none.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const program::CommandLine options = program::ParseCommandLine(
        arguments, program::CurrentHomeSources(argv[0]), QLatin1String(kVersion));
    switch (options.action) {
    case program::CommandLine::Action::Help:
    case program::CommandLine::Action::Version:
        PrintTo(stdout, options.message);
        return 0;
    case program::CommandLine::Action::UsageError:
        PrintTo(stderr, options.message);
        return program::kUsageErrorExit;
    case program::CommandLine::Action::Run:
        break;
    }
    prepareHome(options);
    // A report is written with no display and no application object: it reads one
    // file and writes another.
    if (!options.report.isEmpty())
        return report::RunReport({options.report, options.reportOutput, options.home});
    if (!options.calibrateSpeed.isEmpty())
        return program::RunCalibrateSpeed(options.calibrateSpeed);
    if (!options.exportLog.isEmpty())
        return program::RunExport(options.exportLog,
                                  *drivelog::ExportFormatNamed(options.exportFormat),
                                  options.exportOutput);
    // A capture that cannot play is said before any window is made; the one read
    // here is the one played.
    std::optional<capture::Capture> replay;
    if (!options.replay.isEmpty()) {
        QString error;
        replay = screens::ReadPlayableCapture(options.replay, &error);
        if (!replay) {
            PrintTo(stderr, QStringLiteral("vortana: %1\n").arg(error));
            return 1;
        }
    }
    return options.diagnose || options.doctor.codes
               ? diagnose(argc, argv, options)
               : runScreens(argc, argv, arguments, options, replay);
}
