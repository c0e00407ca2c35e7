/*
 * Derives the gearbox's own ratio from engine and wheel speed, matches it to the nearest gear and
 * debounces the answer on the caller's clock, so the seconds given to take() must not run
 * backwards.
 */
#include "GearFinder.h"

#include <cmath>

namespace vortana::car {

namespace {
// The speed register counts in steps of 2 km/h: below one step the car stands.
constexpr double kStandingKph = 1.0;
} // namespace

GearFinder::GearFinder(QList<double> gears, double finalDrive, double tyreMm)
    : m_gears(std::move(gears)), m_finalDrive(finalDrive), m_tyreMetres(tyreMm / 1000)
{}

int GearFinder::gearOfRatio(double gearboxRatio) const
{
    int best = 0;
    double bestError = kTolerance;
    for (int i = 0; i < m_gears.size(); ++i) {
        const double error = std::abs(gearboxRatio / m_gears[i] - 1);
        if (error <= bestError) {
            bestError = error;
            best = i + 1;
        }
    }
    return best;
}

QString GearFinder::take(double seconds, std::optional<double> rpm, double trueSpeedKph)
{
    QString candidate;
    if (trueSpeedKph < kStandingKph) {
        candidate = QStringLiteral("-");
    } else {
        // The tyre figure serves as the rolling circumference: 60 km/h on 2 m gives 500 turns a
        // minute, so 3000 rpm through a final drive of 4 is a ratio of 1.5.
        const double wheelRpm = trueSpeedKph * 1000 / 60 / m_tyreMetres;
        // Without an engine speed the ratio is 0, which misses by 1 and ends as "N".
        const double gearbox = rpm ? *rpm / wheelRpm / m_finalDrive : 0.0;
        const int gear = gearOfRatio(gearbox);
        candidate = gear > 0 ? QString::number(gear) : QStringLiteral("N");
    }
    if (candidate != m_candidate) {
        m_candidate = candidate;
        m_since = seconds;
    }
    if (candidate == QLatin1String("-") || seconds - m_since >= kHoldSeconds - 1e-9)
        m_shown = candidate;
    return m_shown;
}

} // namespace vortana::car
