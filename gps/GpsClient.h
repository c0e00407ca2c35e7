#pragma once

#include "GpsSettings.h"

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace vortana::gps {

// A position as gpsd reported it.
struct GpsFix
{
    double latitude = 0;  // degrees, north positive
    double longitude = 0; // degrees, east positive
    double speed = 0;     // metres per second over ground; NaN when the receiver gave none
    int mode = 0;         // 2 for a two-dimensional fix, 3 with height
    qint64 timeMs = -1;   // the fix's own UTC time in ms since 1970; -1 when it has none

    bool operator==(const GpsFix &) const = default;
};

enum class GpsStatus
{
    NoGpsd, // nothing answers at the host and port, or the service went away
    NoFix,  // gpsd answers but has no position (no receiver, no sky, or an old one)
    Fix,
};

struct GpsReading
{
    GpsStatus status = GpsStatus::NoGpsd;
    std::optional<GpsFix> fix; // with Fix only
};

// A client of gpsd on a thread of its own: it connects, watches the reports and
// keeps the latest fix, and connects again while gpsd is away, so the caller
// only ever takes the latest reading and never waits on the service. A fix
// older than staleAfter counts as none: a receiver that stopped reporting
// leaves no position behind that the car has long left.
class GpsClient
{
public:
    explicit GpsClient(const GpsSettings &settings,
                       std::chrono::milliseconds retry = std::chrono::seconds(1),
                       std::chrono::milliseconds staleAfter = std::chrono::seconds(3));
    // Returns at once; a thread still connecting to a far host ends on its own.
    ~GpsClient();

    GpsClient(const GpsClient &) = delete;
    GpsClient &operator=(const GpsClient &) = delete;

    GpsReading latest() const;
    // Why gpsd is not there ("connection refused"), empty while it answers.
    QString problem() const;
    // The reading once gpsd has answered with a fix or could not be reached at
    // the first try, or after timeout; for callers without a display.
    GpsReading waitForFix(std::chrono::milliseconds timeout) const;

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

// "no gpsd", "no fix", "fix": for the doctor and the error log.
QString StatusName(GpsStatus status);

// What the link doctor says of GPS: gpsd asked for a fix for up to timeout.
struct GpsCheck
{
    GpsStatus status = GpsStatus::NoGpsd;
    QString text; // one sentence: where gpsd was looked for, and what it said
};
GpsCheck CheckGps(const GpsSettings &settings, std::chrono::milliseconds timeout);

} // namespace vortana::gps
