#pragma once

// The turns into English units that the decoders make, written once so a gauge's
// levels turn exactly as its numbers do.
namespace vortana {

inline double ToFahrenheit(double celsius)
{
    return celsius * 1.8 + 32;
}

inline double ToMph(double kph)
{
    return kph * 0.621;
}

} // namespace vortana
