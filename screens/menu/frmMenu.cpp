/*
 * Runs the data menu: it opens the engine, review and fault code screens, hides while one is up
 * and shows itself again when that one closes. DATA 1 also starts the stream and a session around
 * it. Notifications of m_auto are then decoded into m_gauges, and frameShown passes each frame to
 * the engine screen, the car session, the alerts and the drive log, in that order. The helpers
 * depend on each other, so they are started as car, GPS, log, alerts, and the log ends before the
 * car. Closing the menu disconnects, then calls for the main menu.
 */
#include "frmMenu.h"

#include "AlertSession.h"
#include "AppContext.h"
#include "CarSession.h"
#include "ChannelSteps.h"
#include "DataMenuLayout.h"
#include "DefaultDialogs.h"
#include "Disconnect.h"
#include "DriveLog.h"
#include "DriveLogColumns.h"
#include "EngineGaugeTable.h"
#include "GlobalFunctions.h"
#include "LayoutPass.h"
#include "Paths.h"
#include "PortReport.h"
#include "ScreenKit.h"
#include "SerialLink.h"
#include "SkinnedButtons.h"
#include "SkinsAndColors.h"
#include "StreamReceiver.h"
#include "frmEngine.h"
#include "frmReview.h"

#include <QCoreApplication>

#include <cstdio>

namespace vortana::screens {

namespace {

constexpr const char *kCaptions[] = {"DATA 1", "DATA 2", "DTC", "MAIN MENU"};

// The data menu's buttons are its own, larger than the other screens'.
constexpr double kMenuButtonWidth = 2490;
constexpr double kMenuButtonHeight = 1260;

constexpr DesignPlace kDesign[] = {
    {"lblCaption", -1, 1230, 330},
    kMinimizeBoxPlace,
    kCloseBoxPlace,
    {"imgButtons", 0, 1148, 878, kMenuButtonWidth, kMenuButtonHeight},
    {"lblButtons", 0, 1808, 1358},
    {"imgButtons", 1, 3863, 878, kMenuButtonWidth, kMenuButtonHeight},
    {"lblButtons", 1, 4553, 1358},
    {"imgButtons", 2, 1163, 2363, kMenuButtonWidth, kMenuButtonHeight},
    {"lblButtons", 2, 2033, 2813},
    {"imgButtons", 3, 3863, 2363, kMenuButtonWidth, kMenuButtonHeight},
    {"lblButtons", 3, 4193, 2813},
};

} // namespace

frmMenu::frmMenu(AppContext &app, ScreenServices services, std::function<void()> showMainMenu,
                 QWidget *parent)
    : ui::Screen(app, Unit::Twips, parent),
      m_services(screens::WithDefaultDialogs(std::move(services))),
      m_showMainMenu(std::move(showMainMenu))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Four times a second, so the alerts are advanced between frames and also when frames stop
    // coming. startAlerts starts the ticks and endDriveLog stops them.
    m_alertTicks.setInterval(250);
    connect(&m_alertTicks, &QTimer::timeout, this, [this] {
        if (m_alerts)
            m_alerts->tick(sessionSeconds());
    });
    // Two links for the one chosen port: m_auto carries the stream, m_codes serves the fault code
    // screen. Without a factory both stay null, and DATA 1 shows its screen without a stream.
    if (m_services.makeLink) {
        m_auto = m_services.makeLink(this);
        m_codes = m_services.makeLink(this);
    }
    if (m_auto) {
        // A notification need not complete a frame; frameShown runs just for those that do, as
        // told by the true result.
        connect(m_auto, &link::SerialLink::receiveNotification, this, [this] {
            if (m_auto &&
                NISSANRequestReceive::OnReceiveNotification(this->app(), *m_auto, m_gauges))
                frameShown();
        });
    }
    buildControls();
    connect(this, &ui::Screen::closed, this, &frmMenu::closingSteps);
    // The program may end with the stream running (SIGTERM as the ignition goes
    // off); the log's last second is written before it does.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        // The log goes first, since its columns and events draw on the car session.
        endDriveLog();
        endCar();
    });
}

frmMenu::~frmMenu() = default;

namespace {

void tellStandardError(const QString &line)
{
    std::fprintf(stderr, "vortana: %s\n", qPrintable(line));
    std::fflush(stderr);
}

} // namespace

void frmMenu::buildControls()
{
    AddChromeAndTitle(*this, QStringLiteral("MENU"));
    for (int i = 0; i < int(std::size(kCaptions)); ++i)
        skin::AddButtonPair(*this, i, QString::fromLatin1(kCaptions[i]), 15.75);
    PlaceDesign(*this, kDesign);
    skin::WireButtonArrays(*this, int(std::size(kCaptions)), [this](int i) { buttonClicked(i); });
}

void frmMenu::LoadINISettings()
{
    skin::LayoutPass(*this, layoutkeys::kDataMenuLayout);
}

void frmMenu::Load()
{
    SkinsAndColors::RunLoadSequence(app(), *this);
}

void frmMenu::buttonClicked(int index)
{
    switch (index) {
    case 0:
        Data1();
        break;
    case 1:
        Data2();
        break;
    case 2:
        Dtc();
        break;
    case 3:
        close();
        break;
    default:
        break;
    }
}

void frmMenu::Data2()
{
    // A home from before the review keeps the placeholder.
    if (!ReviewEnabled(app().state.skin.LocalIniPath)) {
        m_services.showMessage(app(), kNotImplemented, this);
        return;
    }
    if (m_review)
        return;
    auto *review = new frmReview(app());
    m_review = review;
    connect(review, &ui::Screen::closed, this, [this] { show(); });
    // Loaded and shown before this menu hides, so one of the two is on the display throughout.
    review->Load();
    review->show();
    hide();
}

void frmMenu::Dtc()
{
    // A home from before the fault code screen keeps the placeholder.
    if (!CodesEnabled(app().state.skin.LocalIniPath)) {
        m_services.showMessage(app(), kNotImplemented, this);
        return;
    }
    if (m_codesScreen)
        return;
    // The codes and the stream never share the port: a stream left open goes first.
    if (m_auto && m_auto->isOpen())
        m_auto->close();
    auto *codes = new frmCodes(app(), m_codes, m_services.confirm);
    m_codesScreen = codes;
    connect(codes, &ui::Screen::closed, this, [this] { show(); });
    connect(codes, &frmCodes::codesRead, this,
            [this, codes] { noteCodesRead(codes->codesText(), codes->unitText()); });
    // Laid out at the chosen resolution before it is shown, so it is placed whole on
    // the display; the first reading follows, with the screen in sight.
    codes->Load();
    codes->show();
    hide();
    codes->Read();
}

QString frmMenu::portFailedMessage(int port)
{
    return QStringLiteral("UNABLE TO OPEN COM %1").arg(port);
}

void frmMenu::Data1()
{
    AppState &s = app().state;
    s.link.LinkActive = true;

    // The screen is given the address of this menu's m_gauges, so the menu is hidden, not closed,
    // while the screen is up.
    auto *engine = new frmEngine(app(), m_auto, &m_gauges);
    m_engine = engine;
    // Shown again (never created afresh) when the engine data screen has gone.
    connect(engine, &ui::Screen::closed, this, [this] {
        endDriveLog();
        endCar();
        show();
    });
    engine->Load();
    engine->show();
    hide();

    if (!m_auto)
        return;
    switch (NISSANRequestReceive::OpenStreamChannel(app(), *m_auto)) {
    case NISSANRequestReceive::StreamStart::NotOpened:
        if (const std::optional<link::PortProblem> problem = m_auto->openProblem())
            ReportPortProblem(app(), QStringLiteral("frmMenu"), QStringLiteral("Data1"),
                              s.choices.ComPort, *problem);
        // The engine data screen stays up showing N/A; its CLOSE brings this menu back.
        m_services.showMessage(app(), portFailedMessage(s.choices.ComPort), engine);
        break;
    case NISSANRequestReceive::StreamStart::NotRequested:
        break;
    case NISSANRequestReceive::StreamStart::Requested:
        // The order matters: sessionColumns takes in car and GPS values only if they exist by
        // then, and startDriveLog calls endDriveLog, which would drop alerts started before it.
        // The wall time marks the start of the session; the elapsed clock gives the frame times,
        // which a change of the system time does not shift.
        engine->watchStream();
        m_sessionStarted = QDateTime::currentDateTime();
        m_sessionClock.start();
        startCar();
        startGps();
        startDriveLog();
        startAlerts();
        break;
    }
}

void frmMenu::startDriveLog()
{
    endDriveLog();
    const AppState &s = app().state;
    const drivelog::DriveLogSettings settings = drivelog::ReadDriveLogSettings(s.skin.LocalIniPath);
    if (!settings.enabled && !m_services.logDrives)
        return;
    QString error;
    m_driveLog =
        drivelog::DriveLog::Start(HomeFile(app().home, QStringLiteral("Logs")), m_sessionStarted,
                                  sessionColumns(), settings.maxFolderBytes, &error);
    if (!m_driveLog) {
        logDriveLogFailure(error);
        return;
    }
    for (drivelog::EventSource &events : sessionEvents())
        m_driveLog->addEvents(std::move(events));
    m_lastLogPath = m_driveLog->path();
    // std::exchange empties the pending line as it hands it over, so a reading made before the
    // drive enters one log and not the next as well.
    if (!m_pendingCodesLine.isEmpty())
        m_driveLog->addComment(std::exchange(m_pendingCodesLine, QByteArray()));
}

void frmMenu::noteCodesRead(const QStringList &codes, const QString &unit)
{
    // Into the session's last drive log, or the next one when none was logged yet.
    const QByteArray line =
        drivelog::DriveLog::CodesReadLine(QDateTime::currentDateTime(), codes, unit);
    // Just the latest reading waits: two made before the first log leave the second one. Once a
    // log has been started its path stays set, even after the log ended, and readings are appended
    // to that file at once.
    if (m_lastLogPath.isEmpty()) {
        m_pendingCodesLine = line;
        return;
    }
    QString error;
    if (!drivelog::DriveLog::AppendToEnded(m_lastLogPath, line, &error))
        logDriveLogFailure(error);
}

QList<drivelog::Column> frmMenu::sessionColumns() const
{
    const AppState &s = app().state;
    QList<drivelog::Column> columns =
        drivelog::StreamedColumns(s.registers, s.choices, [](int gauge) {
            // Gauge numbers start at 1 and the table at 0: gauge 1 takes kEngineGauges[0].
            return QString::fromLatin1(decode::kEngineGauges[gauge - 1].caption);
        });
    if (m_car)
        columns += drivelog::CarColumns(m_car->computer());
    if (m_gpsReadings) {
        const QStringList headers = m_gpsReadings->headers();
        // The column keeps the address of a reading, not its value, so m_gpsReadings must outlive
        // the log and the alerts made from these columns.
        for (int i = 0; i < gps::GpsReadings::kCount; ++i)
            columns.append({headers[i], &m_gpsReadings->state(i)});
    }
    return columns;
}

QList<drivelog::EventSource> frmMenu::sessionEvents() const
{
    if (!m_car)
        return {};
    // If the source is called after the car session has gone, the QPointer is null and it adds
    // nothing.
    return {[car = QPointer<car::CarSession>(m_car.get())](QStringList &events) {
        if (car)
            events << car->computer().frameEvents();
    }};
}

void frmMenu::startGps()
{
    // Readings are made anew for each session, in the speed unit chosen then, while the client is
    // kept. They exist only when the client does, which frameShown relies on when it uses m_gps
    // unchecked.
    m_gpsReadings.reset();
    const gps::GpsSettings settings = gps::ReadGpsSettings(app().state.skin.LocalIniPath);
    if (!settings.enabled)
        return;
    // Started once and kept: it connects on its own thread while the drive goes on.
    if (!m_gps)
        m_gps = std::make_unique<gps::GpsClient>(settings);
    m_gpsReadings = std::make_unique<gps::GpsReadings>(app().state.choices.SpeedUnit);
}

void frmMenu::startCar()
{
    endCar();
    const AppState &s = app().state;
    m_car = car::CarSession::Start(s.skin.LocalIniPath, s.registers,
                                   s.choices.SpeedUnit == QLatin1String("MPH"), app().settings);
    if (m_car && m_engine)
        m_engine->showCar(m_car.get());
}

void frmMenu::endCar()
{
    // finish() needs the session alive, so it goes before the reset. With no session both steps do
    // nothing, so startCar can call this without asking first.
    if (m_car)
        m_car->finish();
    m_car.reset();
}

void frmMenu::startAlerts()
{
    m_alerts.reset();
    const AppState &s = app().state;
    const alerts::AlertSettings settings = alerts::ReadAlertSettings(s.skin.LocalIniPath);
    if (!settings.enabled && !settings.capture)
        return;
    const alerts::AlertSession::Capture capture{
        HomeFile(app().home, QStringLiteral("Logs")), m_sessionStarted, sessionColumns(),
        drivelog::ReadDriveLogSettings(s.skin.LocalIniPath).maxFolderBytes, sessionEvents()};
    m_alerts = std::make_unique<alerts::AlertSession>(
        settings, m_services.speaker ? m_services.speaker() : nullptr, tellStandardError, capture,
        ReadShiftLightRpm(s.skin.LocalIniPath));
    m_alertTicks.start();
}

double frmMenu::sessionSeconds() const
{
    // Nanoseconds to seconds: 2,500,000,000 gives 2.5.
    return double(m_sessionClock.nsecsElapsed()) / 1e9;
}

void frmMenu::frameShown()
{
    if (m_engine)
        m_engine->frameArrived();
    if (m_car && app().state.link.ActiveDataScreen == QLatin1String("ENGINE"))
        m_car->frameDecoded(m_gauges, app().state.rx.ExpectedLength);
    // A row per decoded frame: one taken while no screen shows it was dropped.
    if ((!m_driveLog && !m_alerts) || app().state.link.ActiveDataScreen != QLatin1String("ENGINE"))
        return;
    // One time for the alerts and the log, so the same frame carries the same second in both. The
    // GPS values are refreshed before either, for their columns point at them.
    const double seconds = sessionSeconds();
    if (m_gpsReadings)
        m_gpsReadings->show(m_gps->latest().fix);
    if (m_alerts)
        m_alerts->frame(seconds, m_gauges);
    if (!m_driveLog)
        return;
    m_driveLog->addRow(seconds, m_gauges);
    if (const auto failure = m_driveLog->takeFailure()) {
        // The display goes on; logging ends with one line, and no dialog.
        logDriveLogFailure(*failure);
        // Not endDriveLog, which would also stop the alerts; they go on without the log.
        m_driveLog.reset();
    }
}

void frmMenu::logDriveLogFailure(const QString &why)
{
    // The disk that stopped the log may hold the error log too: standard error
    // has the line whatever the disk.
    std::fprintf(stderr, "vortana: %s\n", qPrintable(why));
    std::fflush(stderr);
    AppendErrorLog(app(), QStringLiteral("frmMenu"), QStringLiteral("DriveLog"), why, 0);
}

// Also ends the alerts, so it has work to do even when no log runs. finish() comes before the
// reset because it may still report a failure; m_lastLogPath is kept for later code readings. The
// next start, the engine screen's closing and the program's end can each call it: a second call
// finds nothing left.
void frmMenu::endDriveLog()
{
    m_alertTicks.stop();
    m_alerts.reset();
    if (!m_driveLog)
        return;
    if (const std::optional<QString> failure = m_driveLog->finish())
        logDriveLogFailure(*failure);
    m_driveLog.reset();
}

void frmMenu::closingSteps()
{
    // The connection is ended before the main menu is called for, since that menu opens the stored
    // port as it loads. Without a link just the flag is cleared.
    if (m_auto)
        NISSANRequestReceive::DISCONNECTED(app(), *m_auto, m_codes);
    else
        app().state.link.LinkActive = false;
    if (m_showMainMenu)
        m_showMainMenu();
}

} // namespace vortana::screens
