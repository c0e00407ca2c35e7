#pragma once

#include "DriveLogReader.h"

#include <QString>

#include <optional>

namespace vortana::drivelog {

// The speed gauge's error measured against GPS: over the steady stretches of a
// drive (both speeds above 30 km/h, neither changing by more than 2 % for at
// least 5 s) the median of GPS speed over gauge speed, the factor that
// [Car] SpeedFactor multiplies the gauge's number by.
struct SpeedCalibration
{
    double factor = 1;
    double seconds = 0; // of steady driving used
    int stretches = 0;
};

struct SpeedCalibrationRules
{
    double minimumKph = 30;
    double steadyShare = 0.02;
    double steadySeconds = 5;
};

// None, with the reason, when the log has no speed gauge or GPS speed column or
// no steady stretch.
std::optional<SpeedCalibration> CalibrateSpeed(const DriveRecord &record, QString *why = nullptr,
                                               const SpeedCalibrationRules &rules = {});

} // namespace vortana::drivelog
