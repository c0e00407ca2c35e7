/*
 * Derives speed, gear, injector duty, fuel flow, economy, trip and timed runs from the streamed
 * frames and the facts known about the car. The constructor settles once which readings can be
 * had: an empty reason in m_whyNot means available, and a reading built on others looks at their
 * reasons, so those must be filled in first. takeFrame then works out the values, adds the step
 * since the previous frame to the trip and updates the gauge states. Speed and distance are kept
 * in km/h and km throughout and become miles only for display.
 */
#include "CarComputer.h"

#include "EnglishUnits.h"
#include "GaugeState.h"
#include "NumberFormat.h"
#include "Rounding.h"

#include <algorithm>
#include <cmath>

namespace vortana::car {

namespace {

// Litres per 100 km into miles per US gallon: 100 x 3.785411784 / 1.609344.
constexpr double kMpgPerInverseLitres = 235.214583;
// A longer gap between two frames is a pause in the stream, not a distance driven.
constexpr double kLongestStep = 5.0;

QString need(const CarFacts &facts, const char *key)
{
    // Called once a value is known to be missing: text under the key means something was given but
    // could not be used.
    for (const FactRead &fact : facts.read) {
        if (fact.key == QLatin1String(key) && fact.text)
            return QStringLiteral("%1 is unreadable").arg(QLatin1String(key));
    }
    return QStringLiteral("%1 is not set").arg(QLatin1String(key));
}

QString notStreamed(const char *gauge)
{
    return QStringLiteral("the stream carries no %1").arg(QLatin1String(gauge));
}

} // namespace

CarComputer::CarComputer(const CarFacts &facts, bool english, StreamedInputs streamed)
    : m_english(english), m_facts(facts), m_timers(english)
{
    auto why = [this](CarReading reading) -> QString & { return m_whyNot[int(reading)]; };
    QString reason;
    m_correction = facts.speedCorrection(&reason);
    if (!streamed.speed)
        why(CarReading::TrueSpeed) = notStreamed("SPEED");
    else if (!m_correction)
        why(CarReading::TrueSpeed) = reason;

    // Only the first missing condition is reported. The finder is made when none is missing, so
    // m_gear being null also means the gear is off.
    QString &gear = why(CarReading::Gear);
    if (!available(CarReading::TrueSpeed))
        gear = QStringLiteral("TRUE SPEED is off");
    else if (!streamed.rpm)
        gear = notStreamed("RPM");
    else if (facts.gears.isEmpty())
        gear = need(facts, "Gears");
    else if (!facts.finalDrive)
        gear = need(facts, "FinalDrive");
    else if (!facts.tyre)
        gear = need(facts, "Tyre");
    else
        m_gear = std::make_unique<GearFinder>(facts.gears, *facts.finalDrive,
                                              facts.tyre->circumferenceMm());

    const auto dutyWhy = [&](bool injStreamed, const char *gauge) -> QString {
        if (!injStreamed)
            return notStreamed(gauge);
        if (!streamed.rpm)
            return notStreamed("RPM");
        if (!facts.injectionsPerCycle)
            return need(facts, "InjectionsPerCycle");
        return {};
    };
    why(CarReading::InjDutyLeft) = dutyWhy(streamed.injLeft, "INJ (LH)");
    why(CarReading::InjDutyRight) = dutyWhy(streamed.injRight, "INJ(RH)");

    QString &flow = why(CarReading::FuelFlow);
    // The reason text is reused; what it held for the speed has already been copied.
    m_latencyMs = facts.latencyMs(&reason);
    // One bank is enough for a flow, so this gives up only when both duties are off.
    if (!available(CarReading::InjDutyLeft) && !available(CarReading::InjDutyRight))
        flow = QStringLiteral("INJ DUTY is off");
    else if (!facts.cylinders)
        flow = need(facts, "Cylinders");
    else if (!facts.injectorCc)
        flow = need(facts, "InjectorCc");
    else if (!m_latencyMs)
        flow = reason;

    if (!available(CarReading::FuelFlow))
        why(CarReading::Economy) = QStringLiteral("FUEL FLOW is off");
    else if (!available(CarReading::TrueSpeed))
        why(CarReading::Economy) = QStringLiteral("TRUE SPEED is off");
    // The trip needs speed alone; without a fuel flow its distance still counts and its litres
    // stay at zero.
    if (!available(CarReading::TrueSpeed))
        why(CarReading::Trip) = QStringLiteral("TRUE SPEED is off");

    for (const CarReadingRow &row : kCarReadings) {
        GaugeState &state = m_states[int(row.reading)];
        state.setMin(row.min);
        state.setMax(row.max);
        state.setText(kNoReadingText);
    }
    m_economyText = kNoReadingText;
}

bool CarComputer::available(CarReading reading) const
{
    return m_whyNot[int(reading)].isEmpty();
}

QString CarComputer::whyNot(CarReading reading) const
{
    return m_whyNot[int(reading)];
}

void CarComputer::show(CarReading reading, std::optional<double> value)
{
    GaugeState &state = m_states[int(reading)];
    if (!value) {
        state.setText(kNoReadingText);
        return;
    }
    const QString text = ProcessPids::FormatNumber(*value, RowOf(reading).decimals);
    state.setText(text);
    // The gauge takes the number as rounded for the text, so the two agree. The value is clamped
    // to the row's range, while noteReading gets the unclamped figure.
    const double shown = ProcessPids::ReadBackNumber(text);
    state.setValue(static_cast<qint32>(
        std::clamp(RoundHalfEven(shown), double(state.Min()), double(state.Max()))));
    state.noteReading(shown, true);
}

std::optional<double> CarComputer::duty(std::optional<double> injMs,
                                        std::optional<double> rpm) const
{
    // Milliseconds open per injection, injections per minute at rpm / 2
    // turns a cycle: open x rpm x injections / 1200 percent of the time.
    if (!injMs || !rpm || !m_facts.injectionsPerCycle)
        return std::nullopt;
    // For example, 3 ms at 6000 rpm with one injection per cycle: a cycle lasts 20 ms, and 3 x
    // 6000 x 1 / 1200 gives 15 percent.
    return *injMs * *rpm * *m_facts.injectionsPerCycle / 1200;
}

std::optional<double> CarComputer::fuelFlow(const FrameInputs &frame) const
{
    if (!available(CarReading::FuelFlow))
        return std::nullopt;
    // Each bank's injectors feed half the cylinders: the mean of the sides the frame has.
    double sum = 0;
    int sides = 0;
    for (const auto &inj : {frame.injLeftMs, frame.injRightMs}) {
        // The latency is time the injector is powered but not yet flowing, so it comes off first,
        // never below zero. A side missing from the frame stays missing and does not pull the mean
        // down.
        const auto open =
            duty(inj ? std::optional(std::max(0.0, *inj - *m_latencyMs)) : inj, frame.rpm);
        if (open) {
            sum += *open / 100;
            ++sides;
        }
    }
    if (sides == 0)
        return std::nullopt;
    // Cc per minute into litres per hour: 6 cylinders of 370 cc at a mean duty of 0.25 flow 555 cc
    // a minute, or 33.3 L/h.
    return *m_facts.cylinders * *m_facts.injectorCc * (sum / sides) * 60 / 1000;
}

void CarComputer::economy(std::optional<double> flow, std::optional<double> kph)
{
    GaugeState &state = m_states[int(CarReading::Economy)];
    if (!flow || !kph) {
        state.setText(kNoReadingText);
        m_economyText = kNoReadingText;
        return;
    }
    const int decimals = RowOf(CarReading::Economy).decimals;
    if (*kph < kEconomyKph) {
        // Standing or creeping a distance figure means nothing: the page shows the flow.
        state.setText(kNoReadingText);
        m_economyText = ProcessPids::FormatNumber(*flow, 2);
        m_economyUnit = QStringLiteral("L/h");
        return;
    }
    m_economyUnit = RowOf(CarReading::Economy).unit(m_english);
    // For example, 12 L/h at 80 km/h is 15 L/100 km, or about 15.7 mpg. Zero flow is a valid
    // metric figure, but miles per gallon would divide by it.
    const double perHundred = *flow / *kph * 100;
    if (m_english && perHundred <= 0) {
        // A fuel cut burns nothing: no number of miles per gallon says that.
        state.setText(kNoReadingText);
        m_economyText = QStringLiteral("CUT");
        return;
    }
    show(CarReading::Economy, m_english ? kMpgPerInverseLitres / perHundred : perHundred);
    m_economyText = ProcessPids::FormatNumber(
        m_english ? kMpgPerInverseLitres / perHundred : perHundred, decimals);
}

QString CarComputer::tripEconomyText() const
{
    // Over the first 100 metres the quotient would rest on too little distance to mean much.
    if (!available(CarReading::Economy) || m_trip.km < 0.1)
        return kNoReadingText;
    const double perHundred = m_trip.litres / m_trip.km * 100;
    if (m_english)
        return perHundred > 0 ? ProcessPids::FormatNumber(kMpgPerInverseLitres / perHundred, 1)
                              : kNoReadingText;
    return ProcessPids::FormatNumber(perHundred, 1);
}

void CarComputer::resetTrip()
{
    m_trip = {};
    // The previous frame's time, speed and flow are kept, so the new trip counts from the very
    // next frame.
    show(CarReading::Trip, available(CarReading::Trip) ? std::optional(0.0) : std::nullopt);
}

std::optional<double> CarComputer::lastShown(const RunRecord &run) const
{
    if (run.last && lastSeconds() - run.lastAt < kLastShownSeconds)
        return run.last;
    return std::nullopt;
}

void CarComputer::note(const RunResult &result)
{
    // Any name other than the speed run's is filed as the distance run.
    RunRecord &run = result.name == m_timers.speedRunName() ? m_speedRun : m_distanceRun;
    run.last = result.seconds;
    run.lastAt = lastSeconds();
    if (!run.best || result.seconds < *run.best)
        run.best = result.seconds;
    m_events << result.text();
}

void CarComputer::takeFrame(const FrameInputs &frame)
{
    m_events.clear();
    std::optional<double> kph;
    // ToMph(1) is the miles in a kilometre, so dividing by it brings a speed streamed in mph to
    // km/h: 60 becomes about 96.6.
    if (available(CarReading::TrueSpeed) && frame.speed)
        kph = (m_english ? *frame.speed / ToMph(1) : *frame.speed) * *m_correction;
    const std::optional<double> flow = fuelFlow(frame);

    const double dt = m_lastSeconds ? frame.seconds - *m_lastSeconds : 0.0;
    // The first frame has no span, and a repeated or backward time adds nothing.
    if (kph && dt > 0 && dt <= kLongestStep) {
        // The mean of the two speeds over the step: 90 then 100 km/h across 0.1 s adds 95 x 0.1 /
        // 3600, about 0.0026 km.
        m_trip.km += (m_lastKph + *kph) / 2 * dt / 3600;
        if (flow)
            m_trip.litres += (m_lastFlow + *flow) / 2 * dt / 3600;
    }
    // Stored only after the trip step, which needs the previous frame's values.
    m_lastSeconds = frame.seconds;
    if (kph)
        m_lastKph = *kph;
    if (flow)
        m_lastFlow = *flow;

    show(CarReading::TrueSpeed, kph ? std::optional(m_english ? ToMph(*kph) : *kph) : kph);
    if (m_gear && kph)
        m_states[int(CarReading::Gear)].setText(m_gear->take(frame.seconds, frame.rpm, *kph));
    if (available(CarReading::InjDutyLeft))
        show(CarReading::InjDutyLeft, duty(frame.injLeftMs, frame.rpm));
    if (available(CarReading::InjDutyRight))
        show(CarReading::InjDutyRight, duty(frame.injRightMs, frame.rpm));
    if (available(CarReading::FuelFlow))
        show(CarReading::FuelFlow, flow);
    if (available(CarReading::Economy))
        economy(flow, kph);
    if (available(CarReading::Trip))
        show(CarReading::Trip, m_english ? ToMph(m_trip.km) : m_trip.km);
    if (kph) {
        // The timers are fed km/h in either unit system; one frame may finish several runs.
        for (const RunResult &result : m_timers.take(frame.seconds, *kph))
            note(result);
    }
}

} // namespace vortana::car
