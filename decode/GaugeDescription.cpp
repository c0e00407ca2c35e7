/*
 * Builds one table of twenty gauges, joining the screen's captions with the role and units that
 * follow from each gauge's decoder formula. The lookups by number and by role read that table, and
 * a gauge's role then decides whether its number is converted and which unit text it gets. A
 * decoder row given another formula therefore changes unit, role and conversion here with it.
 */
#include "GaugeDescription.h"

#include "AppState.h"
#include "EngineGaugeTable.h"
#include "EnglishUnits.h"
#include "ProcessPids.h"

namespace vortana::decode {

namespace {

using ProcessPids::Formula;

// Only Speed and Temperature are converted for English units, so a formula that must turn needs a
// case here and in englishUnitOf().
GaugeRole roleOf(Formula formula)
{
    switch (formula) {
    case Formula::EngineSpeed:
        return GaugeRole::EngineSpeed;
    case Formula::VehicleSpeed:
        return GaugeRole::Speed;
    case Formula::Temperature:
        return GaugeRole::Temperature;
    default:
        return GaugeRole::Reading;
    }
}

const char *metricUnitOf(Formula formula)
{
    switch (formula) {
    case Formula::EngineSpeed:
        return "rpm";
    case Formula::AirFlowVolts:
    case Formula::OxygenVolts:
    case Formula::BatteryVolts:
    case Formula::SensorVolts:
        return "V";
    case Formula::InjectionMs:
        return "ms";
    case Formula::IdleHalf:
        return "%";
    case Formula::Temperature:
        return "C";
    case Formula::VehicleSpeed:
        return "KPH";
    case Formula::TimingOffset:
        return "deg";
    case Formula::AsReceived:
        // Only the air/fuel trims are shown as received, and they read in percent.
        return "%";
    case Formula::AssembleOnly:
    case Formula::ReceivedOnly:
        break;
    }
    return "";
}

// Falls back to the metric text, so a reading that does not turn has the same unit in both
// systems.
const char *englishUnitOf(Formula formula)
{
    switch (formula) {
    case Formula::Temperature:
        return "F";
    case Formula::VehicleSpeed:
        return "MPH";
    default:
        return metricUnitOf(formula);
    }
}

// The lowest number wins where several gauges share a role; 0 means none, which DescribeGauge()
// answers with null.
int firstOfRole(GaugeRole role)
{
    for (const GaugeDescription &gauge : GaugeDescriptions()) {
        if (gauge.role == role)
            return gauge.number;
    }
    return 0;
}

} // namespace

double GaugeDescription::toEnglish(double metric) const
{
    switch (role) {
    case GaugeRole::Speed:
        return ToMph(metric);
    case GaugeRole::Temperature:
        return ToFahrenheit(metric);
    case GaugeRole::Reading:
    case GaugeRole::EngineSpeed:
        break;
    }
    return metric;
}

QString GaugeDescription::unit(const UserChoices &units) const
{
    // The user's unit text passes through unchecked here; captionUnit() is what leaves out one the
    // table does not know.
    switch (role) {
    case GaugeRole::Speed:
        return units.SpeedUnit;
    case GaugeRole::Temperature:
        return units.TemperatureUnit;
    case GaugeRole::Reading:
    case GaugeRole::EngineSpeed:
        break;
    }
    return QString::fromLatin1(metricUnit);
}

QString GaugeDescription::unit(bool english) const
{
    return QString::fromLatin1(english ? englishUnit : metricUnit);
}

QString GaugeDescription::captionUnit(const UserChoices &units) const
{
    // Only the units the decoders know are named; another leaves the caption bare.
    const QString shown = unit(units);
    if (shown != QLatin1String(metricUnit) && shown != QLatin1String(englishUnit))
        return {};
    // Other gauges name their unit, if at all, in the caption itself, as in "BATT - (Volts)".
    switch (role) {
    case GaugeRole::Speed:
        return QStringLiteral(" - ") + shown;
    case GaugeRole::Temperature:
        return QStringLiteral(" - {%1}").arg(shown);
    case GaugeRole::Reading:
    case GaugeRole::EngineSpeed:
        break;
    }
    return {};
}

const std::array<GaugeDescription, 20> &GaugeDescriptions()
{
    // Built on the first call and kept until the program ends, so pointers from DescribeGauge()
    // stay valid.
    static const std::array<GaugeDescription, 20> table = [] {
        std::array<GaugeDescription, 20> gauges{};
        for (int n = 1; n <= int(gauges.size()); ++n) {
            GaugeDescription &gauge = gauges[size_t(n - 1)];
            gauge.number = n;
            gauge.caption = kEngineGauges[size_t(n - 1)].caption;
            // Gauge 5, for one, finds the VehicleSpeed row and becomes Speed with KPH and MPH;
            // without a row the defaults would stay: Reading and empty units.
            if (const ProcessPids::DecoderRow *row = ProcessPids::DecoderOfGauge(n)) {
                gauge.role = roleOf(row->formula);
                gauge.metricUnit = metricUnitOf(row->formula);
                gauge.englishUnit = englishUnitOf(row->formula);
            }
        }
        return gauges;
    }();
    return table;
}

const GaugeDescription *DescribeGauge(int number)
{
    const auto &gauges = GaugeDescriptions();
    return number >= 1 && number <= int(gauges.size()) ? &gauges[size_t(number - 1)] : nullptr;
}

int EngineSpeedGauge()
{
    // The search runs once, as the table never changes.
    static const int number = firstOfRole(GaugeRole::EngineSpeed);
    return number;
}

int SpeedGauge()
{
    static const int number = firstOfRole(GaugeRole::Speed);
    return number;
}

bool IsTemperatureGauge(int number)
{
    const GaugeDescription *gauge = DescribeGauge(number);
    return gauge && gauge->role == GaugeRole::Temperature;
}

} // namespace vortana::decode
