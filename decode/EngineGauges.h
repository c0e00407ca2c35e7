#pragma once

#include "GaugeState.h"

#include <QPointer>

#include <array>

namespace vortana::decode {

// The twenty gauges of the engine data screen, ProgressBar1 to ProgressBar20.
// The screen fills the slots when it opens and sets them to null when it
// closes; a gauge destroyed with its screen empties its slot by itself. A
// decoder whose slot is empty writes nowhere, so a frame still being decoded
// when the screen closes cannot bring it back.
struct EngineGauges
{
    static constexpr int kCount = 20;

    std::array<QPointer<GaugeState>, kCount> ProgressBar{};

    // Gauge by its number 1 to 20; null for an empty slot or another number.
    GaugeState *gauge(int number) const
    {
        return number >= 1 && number <= kCount ? ProgressBar[number - 1].data() : nullptr;
    }
    void set(int number, GaugeState *state)
    {
        if (number >= 1 && number <= kCount)
            ProgressBar[number - 1] = state;
    }
    void clear() { ProgressBar.fill(nullptr); }
};

} // namespace vortana::decode
