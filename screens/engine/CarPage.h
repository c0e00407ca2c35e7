#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace vortana {
class GaugeState;
}

namespace vortana::ui {
class BarGauge;
class Screen;
class SkinLabel;
} // namespace vortana::ui

namespace vortana::car {
class CarSession;
struct RunRecord;
} // namespace vortana::car
namespace vortana::drivelog {
struct DriveRecord;
}

namespace vortana::screens {

// The car page of the engine data screen: a CAR button beside CLOSE switches
// the gauges' frame between the twenty gauges and the car's computed readings
// (a large GEAR, TRUE SPEED, INJ DUTY of the higher side with its level fill,
// FUEL FLOW, ECONOMY now and for the trip, TRIP, the last and best standing-
// start times). Its parts are controls of the screen placed by its layout keys;
// a long press on TRIP resets the trip.
class CarPage : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCarButton = 7;

    // Adds the button and the page's parts to the screen, the page hidden.
    explicit CarPage(ui::Screen &screen);

    // The design places, inside the frame of the gauges given in twips.
    void placeDesign(double left, double top, double width, double height);
    // The CAR button where its keys' design values put it (right of CLOSE).
    void placeButton();
    void layOut();

    // The session whose readings the page shows; none shows N/A.
    void attach(car::CarSession *session);
    car::CarSession *session() const { return m_session; }

    bool shown() const { return m_shown; }
    void setShown(bool shown);
    // The CAR button: the other page, and the driver's choice kept in the
    // per-user store, so the next drive opens on the page this one left.
    void toggle();
    // The page the last drive left, from the store.
    void restoreShown();
    static constexpr const char *kShownKey = "PageShown";

    ui::BarGauge *dutyGauge() const { return m_duty; }
    ui::SkinLabel *value(int part) const;
    ui::SkinLabel *best(int part) const;

    // A drive played back: the page shows the car's columns of the row played,
    // the duty against the home's levels, the runs finished by then.
    void showLogged(const drivelog::DriveRecord &record, qsizetype row, bool english,
                    const QString &localIniPath);
    // Whether a log has any of the car's columns to show.
    static bool HasCarColumns(const drivelog::DriveRecord &record);

    // "6.53 s" for a time, "-" for none.
    static QString timeText(std::optional<double> seconds);

signals:
    void shownChanged(bool shown);

private:
    void refresh();
    void showRun(int part, const car::RunRecord &run, const QString &name);

    ui::Screen &m_screen;
    QPointer<car::CarSession> m_session;
    ui::BarGauge *m_duty = nullptr;
    bool m_shown = false;
    QTimer m_tripHold;
    GaugeState *m_loggedDuty = nullptr; // a review's duty, levels and all
    bool m_loggedLevelsRead = false;
};

} // namespace vortana::screens
