#include "AppContext.h"
#include "CaptureFile.h"
#include "CaptureLink.h"
#include "Clock.h"
#include "CommandLine.h"
#include "DoctorMain.h"
#include "EcuOptions.h"
#include "MessageBoxPrompter.h"
#include "PortMap.h"
#include "QtSerialLink.h"
#include "ScreenFlow.h"
#include "SettingsStore.h"
#include "SimulatorThread.h"
#include "SkinsAndColors.h"
#include "StartUp.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <memory>

namespace {
void nameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("vortana"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VORTANA_VERSION));
}
} // namespace

int main(int argc, char *argv[])
{
    // --help and --version answer without a display: a car computer's shell may have none.
    if (vortana::AsksOnlyForInformation(argc, argv)) {
        QCoreApplication information(argc, argv);
        nameTheProgram();
        vortana::ParseCommandLine(information);
        return 0;
    }

    // The link doctor runs over SSH on the car computer: no display, no windows.
    if (vortana::AsksForDiagnosis(argc, argv)) {
        QCoreApplication core(argc, argv);
        nameTheProgram();
        const vortana::CommandLine options = vortana::ParseCommandLine(core);
        if (!options.usageError.isEmpty()) {
            std::fprintf(stderr, "vortana: %s\n", qPrintable(options.usageError));
            return vortana::doctor::kUsageExit;
        }
        vortana::doctor::DoctorOptions doctor;
        doctor.home = options.home;
        doctor.device = options.port;
        doctor.comPort = options.com;
        doctor.seconds = options.seconds;
        doctor.json = options.json;
        doctor.recordPath = options.record;
        return vortana::doctor::RunDiagnosis(doctor);
    }

    QApplication application(argc, argv);
    nameTheProgram();
    // The program ends when the main menu closes, not when the last window does:
    // screens hand over to each other by closing themselves.
    QApplication::setQuitOnLastWindowClosed(false);

    const vortana::CommandLine options = vortana::ParseCommandLine(application);

    vortana::SystemClock clock;
    vortana::QSettingsStore settings;
    vortana::ui::MessageBoxPrompter prompter;
    vortana::AppContext app;
    app.home = options.home;
    app.clock = &clock;
    app.settings = &settings;
    app.prompter = &prompter;
    app.yieldEvents = [] { QCoreApplication::processEvents(); };

    vortana::PortMap ports;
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

    vortana::StartUp(app,
                     {[](vortana::AppContext &ctx) { vortana::SkinsAndColors::LoadColors(ctx); },
                      [&](vortana::AppContext &ctx) {
                          ports.setLocalIniPath(ctx.state.skin.LocalIniPath);
                          flow.showMainMenu();
                      }});
    const int result = QApplication::exec();
    if (simulator)
        simulator->stop();
    return result;
}
