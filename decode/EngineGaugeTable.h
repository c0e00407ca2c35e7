#pragma once

#include <array>

namespace vortana::decode {

// One gauge of the engine data screen and the caption above it; the bounds
// never change, whatever the layout file says. Kept beside the decoders, which
// write these gauges by number, so every front end that shows them (the
// screen, the link doctor) reads one table; where they stand is the screen's.
struct EngineGaugeRow
{
    const char *caption;
    int min;
    int max;
    int start; // the bar before the first reading
};

// ProgressBar1 to ProgressBar20 with Label1(0) to Label1(19), in that order.
inline constexpr std::array<EngineGaugeRow, 20> kEngineGauges{{
    {"RPM", 0, 8000, 0},
    {"MAF (LH) - (Volts)", 0, 510, 0},
    {"MAF (RH) - (Volts)", 0, 510, 0},
    {"TPS - (%)", 0, 510, 0},
    {"SPEED", 0, 220, 0},
    {"O2 (LH) - (Volts)", 0, 120, 0},
    {"O2 (RH) - (Volts)", 0, 120, 0},
    {"IDLE - (%)", 0, 100, 0},
    {"BATT - (Volts)", 600, 1800, 0},
    {"FUEL TEMP", -60, 150, -60},
    {"EXHAUST - (Volts)", 0, 510, 0},
    {"COOLANT", -60, 350, -60},
    {"INTAKE", -60, 220, -60},
    {"INJ (LH)", 0, 130, 0},
    {"INJ(RH)", 0, 130, 0},
    {"TIMING", -120, 120, -120},
    {"A/F (LH) - (%)", 0, 256, 0},
    {"A/F (RH) - (%)", 0, 256, 0},
    {"A/F SELF (LH) - (%)", 0, 256, 0},
    {"A/F SELF (RH) - (%)", 0, 256, 0},
}};

} // namespace vortana::decode
