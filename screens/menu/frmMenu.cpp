#include "frmMenu.h"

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
      m_services(dialogs::WithDefaultDialogs(std::move(services))),
      m_showMainMenu(std::move(showMainMenu))
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (m_services.makeLink) {
        m_auto = m_services.makeLink(this);
        m_codes = m_services.makeLink(this);
    }
    if (m_auto) {
        connect(m_auto, &SerialLink::receiveNotification, this, [this] {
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
        endDriveLog();
        endCar();
    });
}

frmMenu::~frmMenu() = default;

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
    auto *codes = new frmCodes(app(), m_codes);
    m_codesScreen = codes;
    connect(codes, &ui::Screen::closed, this, [this] { show(); });
    codes->show();
    hide();
    codes->Load();
}

QString frmMenu::portFailedMessage(int port)
{
    return QStringLiteral("UNABLE TO OPEN COM %1").arg(port);
}

void frmMenu::Data1()
{
    AppState &s = app().state;
    s.link.LinkActive = true;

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
        if (const std::optional<PortProblem> problem = m_auto->openProblem())
            ReportPortProblem(app(), QStringLiteral("frmMenu"), QStringLiteral("Data1"),
                              s.choices.ComPort, *problem);
        // The engine data screen stays up showing N/A; its CLOSE brings this menu back.
        m_services.showMessage(app(), portFailedMessage(s.choices.ComPort), engine);
        break;
    case NISSANRequestReceive::StreamStart::NotRequested:
        break;
    case NISSANRequestReceive::StreamStart::Requested:
        engine->watchStream();
        startCar();
        startDriveLog();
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
    const QList<drivelog::Column> columns =
        drivelog::StreamedColumns(s.registers, s.choices, [](int gauge) {
            return QString::fromLatin1(kEngineGauges[gauge - 1].caption);
        });
    const QList<drivelog::Column> carColumns =
        m_car ? drivelog::CarColumns(m_car->computer()) : QList<drivelog::Column>();
    QString error;
    m_driveLog = drivelog::DriveLog::Start(HomeFile(app().home, QStringLiteral("Logs")),
                                           QDateTime::currentDateTime(), columns + carColumns,
                                           settings.maxFolderBytes, &error);
    m_sessionClock.start();
    if (!m_driveLog) {
        logDriveLogFailure(error);
        return;
    }
    if (m_car) {
        m_driveLog->addEvents([car = QPointer<car::CarSession>(m_car.get())](QStringList &events) {
            if (car)
                events << car->computer().frameEvents();
        });
    }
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
    if (m_car)
        m_car->finish();
    m_car.reset();
}

void frmMenu::frameShown()
{
    if (m_engine)
        m_engine->frameArrived();
    if (m_car && app().state.link.ActiveDataScreen == QLatin1String("ENGINE"))
        m_car->frameDecoded(m_gauges, app().state.rx.ExpectedLength);
    // A row per decoded frame: one taken while no screen shows it was dropped.
    if (!m_driveLog || app().state.link.ActiveDataScreen != QLatin1String("ENGINE"))
        return;
    m_driveLog->addRow(double(m_sessionClock.nsecsElapsed()) / 1e9, m_gauges);
    if (const auto failure = m_driveLog->takeFailure()) {
        // The display goes on; logging ends with one line, and no dialog.
        logDriveLogFailure(*failure);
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

void frmMenu::endDriveLog()
{
    if (!m_driveLog)
        return;
    if (const std::optional<QString> failure = m_driveLog->finish())
        logDriveLogFailure(*failure);
    m_driveLog.reset();
}

void frmMenu::closingSteps()
{
    if (m_auto)
        NISSANRequestReceive::DISCONNECTED(app(), *m_auto, m_codes);
    else
        app().state.link.LinkActive = false;
    if (m_showMainMenu)
        m_showMainMenu();
}

} // namespace vortana::screens
