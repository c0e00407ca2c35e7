#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vortana::car {

// The gear engaged, from the engine speed over the road speed against the
// gearbox's ratios. A gear (or "N", none matching while moving) is shown once
// it has held for kHoldSeconds on the frames' clock, so a shift or a bump
// does not flicker through the others; "-" standing still shows at once.
class GearFinder
{
public:
    static constexpr double kHoldSeconds = 0.25;
    static constexpr double kTolerance = 0.05; // of a gear's ratio, either way

    GearFinder(QList<double> gears, double finalDrive, double tyreMm);

    // The gear shown after a frame; empty before anything held.
    QString take(double seconds, std::optional<double> rpm, double trueSpeedKph);
    // The gear whose ratio this is within the tolerance, 1 for first; 0 for none.
    int gearOfRatio(double gearboxRatio) const;

private:
    QList<double> m_gears;
    double m_finalDrive;
    double m_tyreMetres;
    QString m_shown;
    QString m_candidate;
    double m_since = 0;
};

} // namespace vortana::car
