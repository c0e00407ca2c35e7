#include "DoctorMain.h"

#include "Clock.h"
#include "LinkDoctor.h"
#include "QtSerialLink.h"
#include "ReportFormat.h"
#include "SettingsStore.h"

#include <csignal>
#include <cstdio>

namespace vortana::doctor {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

// Only a flag: the doctor looks at it between its steps and every 50 ms while
// it watches the stream. A second Ctrl+C ends the program the usual way.
extern "C" void onInterrupt(int)
{
    g_interrupted = 1;
    std::signal(SIGINT, SIG_DFL);
}

void print(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

int RunDiagnosis(const DoctorOptions &options)
{
    g_interrupted = 0;
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    struct sigaction previous = {};
    ::sigaction(SIGINT, &action, &previous);

    SystemClock clock;
    QSettingsStore settings;

    DoctorSetup setup;
    setup.home = options.home;
    setup.device = options.device;
    setup.comPort = options.comPort;
    setup.seconds = options.seconds;

    DoctorServices services;
    services.clock = &clock;
    services.settings = &settings;
    services.makeLink = [](std::function<QString(int)> resolver) -> SerialLink * {
        return new QtSerialLink(std::move(resolver));
    };
    services.interrupted = [] { return g_interrupted != 0; };
    if (!options.json)
        services.progress = [](Step step, const DoctorReport &report) {
            print(stepText(step, report));
        };

    const DoctorReport report = RunLinkDoctor(setup, services);
    if (options.json)
        print(QString::fromUtf8(reportJsonText(report)));
    ::sigaction(SIGINT, &previous, nullptr);
    return report.exitCode();
}

} // namespace vortana::doctor
