#pragma once

#include <QString>

#include <array>

namespace vortana {
struct UserChoices;
} // namespace vortana

namespace vortana::decode {

// What a gauge's number is: the engine speed, the road speed, a temperature,
// or another reading. The speed and the temperatures turn with the units.
enum class GaugeRole
{
    Reading,
    EngineSpeed,
    Speed,
    Temperature,
};

// One gauge of the engine data screen as every front end shows it: the
// levels, the drive log, the doctor, the screen's captions, the review and the
// report ask this, so a gauge's unit or role is written in one place.
struct GaugeDescription
{
    int number = 0;           // ProgressBar number, 1 to 20
    const char *caption = ""; // Label1(number - 1)
    GaugeRole role = GaugeRole::Reading;
    const char *metricUnit = "";  // the unit of its number in metric units
    const char *englishUnit = ""; // ... and in English units

    bool turnsForEnglish() const
    {
        return role == GaugeRole::Speed || role == GaugeRole::Temperature;
    }
    // A metric number in the English unit, as the decoders turn it.
    double toEnglish(double metric) const;
    // The unit of its number in the chosen units; empty for a gauge no decoder shows.
    QString unit(const UserChoices &units) const;
    QString unit(bool english) const;
    // What the screen's caption carries after its text in the chosen units
    // (" - KPH", " - {F}"); empty for a gauge whose caption carries none.
    QString captionUnit(const UserChoices &units) const;
};

// The twenty gauges, by number - 1, derived from the decoders' table.
const std::array<GaugeDescription, 20> &GaugeDescriptions();

// The gauge of one number, 1 to 20; null for another number.
const GaugeDescription *DescribeGauge(int number);

// The gauge of the engine speed and of the road speed.
int EngineSpeedGauge();
int SpeedGauge();
bool IsTemperatureGauge(int number);

} // namespace vortana::decode
