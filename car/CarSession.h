#pragma once

#include "CarComputer.h"

#include <QObject>
#include <QString>

#include <memory>

namespace vortana {
class SettingsStore;
struct RegisterTables;
} // namespace vortana

namespace vortana::decode {
struct EngineGauges;
} // namespace vortana::decode

namespace vortana::car {

// The computed readings of one streaming session: made when the stream is
// requested, fed after each decoded frame on the frames' own clock, its trip
// taken from the per-user store and kept there (every kTripSaveSeconds of
// frames, on a reset and at the end), so a cut of the ignition loses little.
class CarSession : public QObject
{
    Q_OBJECT
public:
    static constexpr double kTripSaveSeconds = 30;
    // The section of the per-user store the car keeps its trip (and its page) in.
    static constexpr const char *kStoreSection = "Car";
    static constexpr const char *kTripKmKey = "TripKm";
    static constexpr const char *kTripLitresKey = "TripLitres";

    // Null when [Car] of Local.Ini does not turn the car's readings on.
    static std::unique_ptr<CarSession> Start(const QString &localIniPath,
                                             const RegisterTables &registers, bool english,
                                             SettingsStore *store);
    CarSession(const CarFacts &facts, bool english, StreamedInputs streamed, SettingsStore *store);
    ~CarSession() override;

    // After each decoded frame of dataBytes data bytes.
    void frameDecoded(const decode::EngineGauges &gauges, int dataBytes);
    void resetTrip();
    // Keeps the trip in the store now.
    void finish();

    CarComputer &computer() { return m_computer; }
    const CarComputer &computer() const { return m_computer; }
    double seconds() const { return m_seconds; }

    static TripTotals StoredTrip(const SettingsStore &store);

signals:
    // A frame was taken (the page follows it).
    void frameTaken();

private:
    void saveTrip();

    CarComputer m_computer;
    SettingsStore *m_store = nullptr;
    double m_seconds = 0;
    double m_savedAt = 0;
    bool m_finished = false;
};

} // namespace vortana::car
