#include "DoctorMain.h"

#include "CarFacts.h"
#include "CarFactsReport.h"
#include "Paths.h"

#include "CaptureFile.h"
#include "CaptureLink.h"
#include "Clock.h"
#include "FaultCodes.h"
#include "GpsClient.h"
#include "LinkDoctor.h"
#include "Paths.h"
#include "QtSerialLink.h"
#include "ReportFormat.h"
#include "SettingsStore.h"
#include "Speech.h"
#include "WebSettings.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <poll.h>
#include <unistd.h>

namespace vortana::doctor {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

// Ctrl+C, timeout(1) and a dropped SSH session all end the diagnosis the same way:
// the stop byte sent, the port closed, the report printed.
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Only a flag: the doctor looks at it between its steps and every 50 ms while
// it watches the stream. The same signal a second time ends the program the usual way.
extern "C" void onInterrupt(int signal)
{
    g_interrupted = 1;
    std::signal(signal, SIG_DFL);
}

void print(const QString &text, FILE *stream = stdout)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// One line typed on the terminal; nothing once Ctrl+C (or another end signal)
// came. The wait is a poll the signal cuts short, where a buffered read of
// standard input would take up again until Enter.
std::optional<QByteArray> readAnswerLine()
{
    QByteArray line;
    while (!g_interrupted) {
        pollfd fd{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&fd, 1, 100);
        if (ready < 0 && errno != EINTR)
            return line;
        if (ready <= 0)
            continue;
        char c = 0;
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || c == '\n')
            return line;
        line += c;
    }
    return std::nullopt;
}

// The question before an erase, on the terminal the run was started from, before
// anything is sent: what is read and erased is printed once, after the answer.
// Nothing when Ctrl+C came instead of an answer.
std::optional<bool> askToClear()
{
    print(NISSANRequestReceive::EraseWarning().join(u' ') + QStringLiteral(" [y/N] "), stderr);
    const std::optional<QByteArray> line = readAnswerLine();
    if (!line)
        return std::nullopt;
    const QString answer = QString::fromLocal8Bit(*line).trimmed().toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}

// For --codes a person wants the codes: the steps before them only when they failed.
bool worthTelling(Step step, const DoctorReport &report)
{
    switch (step) {
    case Step::Open:
        return !report.open.opened;
    case Step::Wake:
        return !report.wake.ok;
    case Step::Codes:
        return true;
    case Step::Verdict:
        return !report.linkWorks();
    case Step::Scan:
    case Step::Stream:
        break;
    }
    return false;
}

// Beside the link, the alerts' voice, the car's facts, the GPS and the phone page,
// each printed as it is checked unless the report goes out as JSON.
void checkServices(const DoctorOptions &options, DoctorReport &report)
{
    // The voice of the alerts, beside the link: a car computer set up once
    // is checked once.
    const alerts::SpeechCheck speech = alerts::CheckSpeech();
    report.speech = {true, speech.engine, speech.soundDevice, speech.speechWorks(), speech.text()};
    if (!options.json)
        print(QStringLiteral("Alerts: %1\n").arg(speech.text()));
    // The car's facts as the engine data screen would read them, judged
    // against the registers this stream carried.
    const car::CarFacts facts =
        car::ReadCarFacts(HomeFile(options.home, QStringLiteral("Local.Ini")));
    report.car = car::CarFactsReport(
        facts, report.stream.ran ? std::optional(car::StreamedOfRegisters(report.stream.requested))
                                 : std::nullopt);
    if (!options.json)
        print(report.car.join(u'\n') + u'\n');
    // Positions, when the home takes them: gpsd away and gpsd without a fix
    // have different remedies.
    const gps::GpsSettings gpsSettings =
        gps::ReadGpsSettings(HomeFile(options.home, QStringLiteral("Local.Ini")));
    if (gpsSettings.enabled) {
        const gps::GpsCheck check = gps::CheckGps(gpsSettings, std::chrono::seconds(3));
        report.gps = {true, gps::StatusName(check.status), check.text};
        if (!options.json)
            print(QStringLiteral("GPS: %1\n").arg(check.text));
    }
    // The phone page as the program would start it; the doctor itself serves none.
    const web::PageState page =
        web::PageStateOf(HomeFile(options.home, QStringLiteral("Local.Ini")));
    report.web = {true, page.on, page.addresses, page.text};
    if (!options.json)
        print(page.text + u'\n');
}

} // namespace

int RunDiagnosis(const DoctorOptions &options)
{
    if (options.codes && options.clear && !options.yes && !::isatty(STDIN_FILENO)) {
        print(QStringLiteral("vortana: --clear asks before it erases, and there is no terminal "
                             "to ask on; give --yes to erase without asking.\n"),
              stderr);
        return kUsageExit;
    }
    g_interrupted = 0;
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    struct sigaction previous[std::size(kEndSignals)] = {};
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i)
        ::sigaction(kEndSignals[i], &action, &previous[i]);
    const auto restoreSignals = [&previous] {
        for (std::size_t i = 0; i < std::size(kEndSignals); ++i)
            ::sigaction(kEndSignals[i], &previous[i], nullptr);
    };

    const std::optional<bool> answer =
        !options.codes || !options.clear || options.yes ? std::optional<bool>(true) : askToClear();
    if (!answer) {
        restoreSignals();
        print(QStringLiteral("\nvortana: interrupted; nothing was sent to the unit.\n"), stderr);
        return kInterruptedExit;
    }
    const bool confirmed = *answer;
    SystemClock clock;
    // The capture shares the doctor's clock, so its times and the report's agree.
    std::unique_ptr<capture::CaptureFile> capture;
    if (!options.recordPath.isEmpty()) {
        capture = std::make_unique<capture::CaptureFile>(clock);
        QString error;
        if (!capture->open(options.recordPath, &error)) {
            print(QStringLiteral("vortana: the capture %1 could not be written: %2\n")
                      .arg(options.recordPath, error),
                  stderr);
            restoreSignals();
            return kUsageExit;
        }
    }

    QSettingsStore settings;

    DoctorServices services;
    services.clock = &clock;
    services.settings = &settings;
    services.makeLink = [&capture](std::function<QString(int)> resolver) -> link::SerialLink * {
        auto *link = new link::QtSerialLink(std::move(resolver));
        if (capture)
            return new capture::CaptureLink(link, capture.get());
        return link;
    };
    services.interrupted = [] { return g_interrupted != 0; };
    services.confirmClear = [confirmed](const DoctorReport &) { return confirmed; };
    if (!options.json)
        services.progress = [codes = options.codes](Step step, const DoctorReport &report) {
            if (!codes || worthTelling(step, report))
                print(StepText(step, report));
        };

    DoctorReport report = RunLinkDoctor(options, services);
    if (!options.codes)
        checkServices(options, report);
    if (options.json)
        print(QString::fromUtf8(ReportJsonText(report)));
    restoreSignals();
    if (capture)
        capture->close();
    return report.exitCode();
}

} // namespace vortana::doctor
