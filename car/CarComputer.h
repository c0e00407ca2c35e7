#pragma once

#include "CarFacts.h"
#include "CarReadings.h"
#include "GaugeState.h"
#include "GearFinder.h"
#include "RunTimers.h"

#include <QList>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

namespace vortana::car {

// What one decoded frame brings that the computed readings need; a reading
// the frame lacks is none.
struct FrameInputs
{
    double seconds = 0; // on the frames' own clock
    std::optional<double> rpm;
    std::optional<double> speed; // the speed gauge's number, in its unit
    std::optional<double> injLeftMs;
    std::optional<double> injRightMs;
};

// Which of the frame's inputs the stream carries at all.
struct StreamedInputs
{
    bool rpm = false;
    bool speed = false;
    bool injLeft = false;
    bool injRight = false;
};

// The distance and fuel of the trip, kept from session to session.
struct TripTotals
{
    double km = 0;
    double litres = 0;
};

// One timer's results: the last (shown for kLastShownSeconds) and the session's best.
struct RunRecord
{
    std::optional<double> last;
    double lastAt = 0; // frame time it finished
    std::optional<double> best;
};

// The computed readings of a session, without any I/O: each frame's inputs go
// in, each reading's gauge state comes out as a gauge's does (text, bar,
// levels, the session's lowest and highest), so whatever shows or logs a
// gauge shows or logs these.
class CarComputer
{
public:
    static constexpr double kLastShownSeconds = 10;
    static constexpr double kEconomyKph = 5; // below it the economy is the flow in L/h

    CarComputer(const CarFacts &facts, bool english, StreamedInputs streamed);

    // Whether the facts and the stream give this reading, and if not, why.
    bool available(CarReading reading) const;
    QString whyNot(CarReading reading) const;

    void takeFrame(const FrameInputs &frame);

    GaugeState *state(CarReading reading) { return &m_states[int(reading)]; }
    const GaugeState *state(CarReading reading) const { return &m_states[int(reading)]; }
    // The runs the last frame finished, as the log's events carry them.
    const QStringList &frameEvents() const { return m_events; }

    // The economy as the page shows it now: L/100 km (MPG) when moving, else L/h.
    QString economyText() const { return m_economyText; }
    QString economyUnit() const { return m_economyUnit; }
    // The trip's average economy, in the economy's unit; "N/A" before a tenth of a km.
    QString tripEconomyText() const;

    TripTotals trip() const { return m_trip; }
    void setTrip(TripTotals trip) { m_trip = trip; }
    void resetTrip();

    bool english() const { return m_english; }
    const RunRecord &speedRun() const { return m_speedRun; }
    const RunRecord &distanceRun() const { return m_distanceRun; }
    QString speedRunName() const { return m_timers.speedRunName(); }
    QString distanceRunName() const { return m_timers.distanceRunName(); }
    double lastSeconds() const { return m_lastSeconds.value_or(0); }
    // The last result of a run while it is still to be shown.
    std::optional<double> lastShown(const RunRecord &run) const;

private:
    void show(CarReading reading, std::optional<double> value);
    std::optional<double> duty(std::optional<double> injMs, std::optional<double> rpm) const;
    std::optional<double> fuelFlow(const FrameInputs &frame) const;
    void economy(std::optional<double> flow, std::optional<double> kph);
    void note(const RunResult &result);

    const bool m_english;
    std::optional<double> m_correction;
    std::optional<double> m_latencyMs;
    CarFacts m_facts;
    std::array<QString, kCarReadingCount> m_whyNot; // empty: available
    std::unique_ptr<GearFinder> m_gear;
    RunTimers m_timers;
    std::array<GaugeState, kCarReadingCount> m_states;
    QStringList m_events;
    QString m_economyText;
    QString m_economyUnit;
    TripTotals m_trip;
    std::optional<double> m_lastSeconds;
    double m_lastKph = 0;
    double m_lastFlow = 0;
    RunRecord m_speedRun;
    RunRecord m_distanceRun;
};

} // namespace vortana::car
