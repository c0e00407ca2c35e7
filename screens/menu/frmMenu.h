#pragma once

#include "EngineGauges.h"
#include "GpsClient.h"
#include "GpsColumns.h"
#include "LogRowFormat.h"
#include "Screen.h"
#include "ScreenServices.h"
#include "frmCodes.h"
#include "frmEngine.h"
#include "frmReview.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace vortana::link {
class SerialLink;
} // namespace vortana::link

namespace vortana::drivelog {
class DriveLog;
}
namespace vortana::car {
class CarSession;
}

namespace vortana::alerts {
class AlertSession;
}

namespace vortana::screens {

// The data menu: DATA 1 opens the engine data screen and streams on this
// screen's channel NissanComAuto; DATA 2 reviews the drive logs; DTC reads the
// fault codes on the second channel NissanComCodes; MAIN MENU (or the close box) ends the link and
// brings the main menu back. A close is never refused.
class frmMenu : public ui::Screen
{
    Q_OBJECT
public:
    frmMenu(AppContext &app, ScreenServices services, std::function<void()> showMainMenu,
            QWidget *parent = nullptr);
    ~frmMenu() override;

    void Load();
    void LoadINISettings() override;

    // The button actions by index: 0 DATA 1, 1 DATA 2, 2 DTC, 3 MAIN MENU.
    void buttonClicked(int index);
    void Data1();
    // The drive review, when Local.Ini turns it on; else the placeholder.
    void Data2();
    frmReview *reviewScreen() const { return m_review; }
    // The fault code screen, when Local.Ini turns it on; else the placeholder.
    void Dtc();
    frmCodes *codesScreen() const { return m_codesScreen; }

    link::SerialLink *NissanComAuto() const { return m_auto; }
    link::SerialLink *NissanComCodes() const { return m_codes; }
    frmEngine *engineScreen() const { return m_engine; }
    const decode::EngineGauges &gauges() const { return m_gauges; }
    // The drive log of the session streaming now; null when logging is off.
    drivelog::DriveLog *driveLog() const { return m_driveLog.get(); }
    // The car's computed readings of the session streaming now; null when
    // Local.Ini does not turn them on.
    car::CarSession *carSession() const { return m_car.get(); }
    // The alerts and event captures of that session; null when [Alerts] wants neither.
    alerts::AlertSession *alertSession() const { return m_alerts.get(); }

    // Which port DATA 1 could not open, as the message dialog says it.
    static QString portFailedMessage(int port);

private:
    void buildControls();
    void closingSteps();
    void frameShown();
    void startDriveLog();
    // The codes the fault code screen read, for the drive log of this session.
    void noteCodesRead(const QStringList &codes, const QString &unit);
    void startAlerts();
    double sessionSeconds() const;
    void logDriveLogFailure(const QString &why);
    void endDriveLog();
    void startCar();
    void startGps();
    void endCar();
    // The drive log's columns and events beyond the levels', the event captures' alike.
    QList<drivelog::Column> sessionColumns() const;
    QList<drivelog::EventSource> sessionEvents() const;

    ScreenServices m_services;
    std::function<void()> m_showMainMenu;
    link::SerialLink *m_auto = nullptr;
    link::SerialLink *m_codes = nullptr;
    decode::EngineGauges m_gauges;
    QPointer<frmEngine> m_engine;
    QPointer<frmReview> m_review;
    QPointer<frmCodes> m_codesScreen;
    std::unique_ptr<car::CarSession> m_car;
    std::unique_ptr<drivelog::DriveLog> m_driveLog;
    QString m_lastLogPath;         // the session's latest drive log
    QByteArray m_pendingCodesLine; // codes read before the session logged a drive
    std::unique_ptr<alerts::AlertSession> m_alerts;
    std::unique_ptr<gps::GpsClient> m_gps; // with [GPS] Enabled, from the first session on
    std::unique_ptr<gps::GpsReadings> m_gpsReadings; // the session's GPS columns
    QTimer m_alertTicks; // the link-lost watch and the captures' ends, between frames
    QElapsedTimer m_sessionClock;
    QDateTime m_sessionStarted;
};

} // namespace vortana::screens
