#pragma once

#include <array>

namespace vortana {

// One gauge of the engine data screen with the caption above it. Places are in
// twips; the layout file may move them, the bounds never change. Kept beside the
// decoders, which write these gauges by number, so every front end that shows
// them (the screen, the link doctor) reads one table.
struct EngineGaugeRow
{
    const char *caption;
    int min;
    int max;
    int start; // the bar before the first reading
    int gaugeLeft, gaugeTop;
    int captionLeft, captionTop;
};

inline constexpr int kEngineGaugeWidth = 1410;
inline constexpr int kEngineGaugeHeight = 405;

// ProgressBar1 to ProgressBar20 and Label1(0) to Label1(19), in that order.
inline constexpr std::array<EngineGaugeRow, 20> kEngineGauges{{
    {"RPM", 0, 8000, 0, 495, 750, 495, 555},
    {"MAF (LH) - (Volts)", 0, 510, 0, 495, 1395, 495, 1200},
    {"MAF (RH) - (Volts)", 0, 510, 0, 495, 2055, 495, 1860},
    {"TPS - (%)", 0, 510, 0, 495, 2700, 495, 2505},
    {"SPEED", 0, 220, 0, 495, 3360, 495, 3165},
    {"O2 (LH) - (Volts)", 0, 120, 0, 2180, 750, 2175, 555},
    {"O2 (RH) - (Volts)", 0, 120, 0, 2180, 1395, 2175, 1200},
    {"IDLE - (%)", 0, 100, 0, 2180, 2055, 2175, 1860},
    {"BATT - (Volts)", 600, 1800, 0, 2180, 2700, 2175, 2505},
    {"FUEL TEMP", -60, 150, -60, 2180, 3360, 2180, 3165},
    {"EXHAUST - (Volts)", 0, 510, 0, 3865, 750, 3870, 555},
    {"COOLANT", -60, 350, -60, 3865, 1395, 3865, 1200},
    {"INTAKE", -60, 220, -60, 3865, 2055, 3865, 1860},
    {"INJ (LH)", 0, 130, 0, 3865, 2700, 3865, 2505},
    {"INJ(RH)", 0, 130, 0, 3865, 3360, 3865, 3165},
    {"TIMING", -120, 120, -120, 5550, 750, 5550, 555},
    {"A/F (LH) - (%)", 0, 256, 0, 5550, 1395, 5550, 1200},
    {"A/F (RH) - (%)", 0, 256, 0, 5550, 2055, 5550, 1860},
    {"A/F SELF (LH) - (%)", 0, 256, 0, 5550, 2700, 5550, 2505},
    {"A/F SELF (RH) - (%)", 0, 256, 0, 5550, 3360, 5550, 3165},
}};

// Captions that carry the unit: Label1(4) the speed, 9, 11 and 12 the temperatures.
inline constexpr int kSpeedCaption = 4;
inline constexpr std::array<int, 3> kTemperatureCaptions{9, 11, 12};

} // namespace vortana
