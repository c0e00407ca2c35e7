/*
 * Runs the car computer for one session and keeps the trip in the settings store. Start reads the
 * facts and levels, the constructor restores the trip, and frameDecoded then advances the clock,
 * feeds the computer and saves at intervals. The store is not owned and may be null; since the
 * destructor can still save, a given store must outlive the session.
 */
#include "CarSession.h"

#include "CarInputs.h"
#include "SettingsStore.h"

#include <cmath>

namespace vortana::car {

namespace {
double storedNumber(const SettingsStore &store, const char *name)
{
    bool ok = false;
    const double value = store.value(QLatin1String(CarSession::kStoreSection), QLatin1String(name))
                             .value_or(QString())
                             .toDouble(&ok);
    // A damaged, negative or non-finite entry restarts that total at 0 instead of spoiling the
    // sums added to it.
    return ok && std::isfinite(value) && value >= 0 ? value : 0.0;
}
} // namespace

std::unique_ptr<CarSession> CarSession::Start(const QString &localIniPath,
                                              const RegisterTables &registers, bool english,
                                              SettingsStore *store)
{
    const CarFacts facts = ReadCarFacts(localIniPath);
    // A null result means the car is switched off in the ini file, so callers have to check it.
    if (!facts.enabled)
        return nullptr;
    auto session = std::make_unique<CarSession>(facts, english, StreamedOf(registers), store);
    for (const CarReadingRow &row : kCarReadings)
        session->m_computer.state(row.reading)
            ->setLevels(ReadCarLevels(row, localIniPath, english));
    return session;
}

CarSession::CarSession(const CarFacts &facts, bool english, StreamedInputs streamed,
                       SettingsStore *store)
    : m_computer(facts, english, streamed), m_store(store)
{
    if (m_store)
        m_computer.setTrip(StoredTrip(*m_store));
}

CarSession::~CarSession()
{
    finish();
}

TripTotals CarSession::StoredTrip(const SettingsStore &store)
{
    return {storedNumber(store, kTripKmKey), storedNumber(store, kTripLitresKey)};
}

void CarSession::frameDecoded(const decode::EngineGauges &gauges, int dataBytes)
{
    // The clock moves first, so the frame carries the time at which it ended on the line.
    m_seconds += FrameLineSeconds(dataBytes);
    m_computer.takeFrame(InputsOfFrame(gauges, m_seconds));
    if (m_seconds - m_savedAt >= kTripSaveSeconds)
        saveTrip();
    emit frameTaken();
}

void CarSession::resetTrip()
{
    m_computer.resetTrip();
    // Saved at once, or the old totals would return if the program stopped before the next
    // interval.
    saveTrip();
    emit frameTaken();
}

void CarSession::finish()
{
    // A second call saves nothing, so an explicit finish followed by the destructor writes once.
    if (!m_finished)
        saveTrip();
    m_finished = true;
}

void CarSession::saveTrip()
{
    // Set before the early return, so a session that cannot save tries again after a full interval
    // and not on the next frame.
    m_savedAt = m_seconds;
    if (!m_store || !m_computer.available(CarReading::Trip))
        return;
    const TripTotals trip = m_computer.trip();
    m_store->setValues(QLatin1String(kStoreSection),
                       {{QLatin1String(kTripKmKey), QString::number(trip.km, 'f', 4)},
                        {QLatin1String(kTripLitresKey), QString::number(trip.litres, 'f', 4)}});
}

} // namespace vortana::car
