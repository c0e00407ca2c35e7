#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vortana::car {

// A tyre size as printed on its side: width in mm, aspect in percent, rim in inches.
struct TyreSize
{
    double width = 0;
    double aspect = 0;
    double rim = 0;

    // pi x (rim x 25.4 + 2 x width x aspect / 100), in mm.
    double circumferenceMm() const;
};

// "205/55R16", also "205/55 R16", "205/55ZR16" and lower case; none for anything else.
std::optional<TyreSize> ParseTyre(const QString &text);

// One key of [Car] as Local.Ini gave it.
struct FactRead
{
    QString key;
    std::optional<QString> text; // none: the key is missing
    QString problem;             // empty: read well (or missing)
    bool good() const { return text && problem.isEmpty(); }
};

// The car's own facts from [Car] of Local.Ini, metric. Every key is optional:
// a missing or unreadable one turns off only the readings that need it.
struct CarFacts
{
    bool enabled = false; // the car page and the computed readings
    std::optional<TyreSize> tyre;
    std::optional<TyreSize> tyreStock;
    std::optional<double> finalDrive;
    std::optional<double> finalDriveStock;
    QList<double> gears; // first to top; empty: none
    std::optional<double> speedFactor;
    std::optional<double> injectorCc;
    std::optional<double> injectorLatencyMs;
    std::optional<int> cylinders;
    std::optional<int> injectionsPerCycle;
    QList<FactRead> read; // every key, in the order of the section's table

    // What the speed gauge's number is multiplied by for the true speed: the
    // measured factor when set, else the tyre and final drive ratios (a pair
    // with neither side set counts as unchanged); none when a pair is half set
    // or a value is unreadable.
    std::optional<double> speedCorrection(QString *why = nullptr) const;
    // The injectors' opening time; a missing key counts as none included.
    std::optional<double> latencyMs(QString *why = nullptr) const;
};

inline constexpr const char *kCarSection = "Car";

CarFacts ReadCarFacts(const QString &localIniPath);

} // namespace vortana::car
