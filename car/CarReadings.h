#pragma once

#include "GaugeDescription.h"

#include <QString>

#include <array>

namespace vortana::car {

// The readings the program computes from the car's facts and the streamed
// registers, in the order of their drive log columns.
enum class CarReading
{
    TrueSpeed,
    Gear,
    InjDutyLeft,
    InjDutyRight,
    FuelFlow,
    Economy,
    Trip,
};

// One computed reading as every front end shows it: a row of the gauges'
// description (caption, unit in metric and English units, role; number 0, for
// no gauge of the engine data screen shows it), the prefix of its [Levels]
// keys (none: no levels), the digits its number shows and the bar's bounds.
struct CarReadingRow
{
    CarReading reading;
    decode::GaugeDescription description;
    const char *levelsKey;
    int decimals;
    int min;
    int max;

    QString caption() const { return QString::fromLatin1(description.caption); }
    QString unit(bool english) const { return description.unit(english); }
    // "TRUE SPEED [KPH]", "GEAR": the drive log's header.
    QString header(bool english) const;
};

inline constexpr int kCarReadingCount = 7;
extern const std::array<CarReadingRow, kCarReadingCount> kCarReadings;

inline const CarReadingRow &RowOf(CarReading reading)
{
    return kCarReadings[static_cast<int>(reading)];
}

// The [Levels] key of one bound of a computed reading: "InjDuty.WarningAbove".
QString CarLevelKey(const CarReadingRow &row, const char *bound);

} // namespace vortana::car

#include "GaugeLevels.h"

namespace vortana::car {

// A computed reading's levels from [Levels] of Local.Ini (its key prefix and
// the gauges' bounds: "InjDuty.WarningAbove"), in the units its number is
// shown in; a reading without a prefix, or a bound missing or unreadable, has none.
GaugeLevels ReadCarLevels(const CarReadingRow &row, const QString &localIniPath, bool english);

} // namespace vortana::car
