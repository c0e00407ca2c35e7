#pragma once

#include "EngineGauges.h"
#include "GaugeState.h"

#include <array>
#include <memory>

namespace vortana::decode {

// Twenty gauge states in the engine data screen's twenty slots, for what
// decodes a stream without the screen: the link doctor, the tests, the
// benchmarks. Each starts at "N/A"; takeScreenRanges() gives each the range
// and start value the screen's gauge has.
class EngineGaugeStates
{
public:
    EngineGaugeStates();
    EngineGaugeStates(const EngineGaugeStates &) = delete;
    EngineGaugeStates &operator=(const EngineGaugeStates &) = delete;

    void takeScreenRanges();

    EngineGauges &gauges() { return m_gauges; }
    // By number, 1 to 20; a destroyed one may not be asked for.
    GaugeState &at(int number) { return *m_states[number - 1]; }
    const GaugeState &at(int number) const { return *m_states[number - 1]; }
    // As the screen's gauge goes with the screen: its slot empties itself.
    void destroy(int number) { m_states[number - 1].reset(); }

private:
    std::array<std::unique_ptr<GaugeState>, EngineGauges::kCount> m_states;
    EngineGauges m_gauges;
};

} // namespace vortana::decode
