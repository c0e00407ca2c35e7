/*
 * Fills the twenty slots with owned gauge states at construction and, on request, copies the
 * screen's ranges and start values into them.
 */
#include "EngineGaugeStates.h"

#include "EngineGaugeTable.h"
#include "GaugeState.h"

namespace vortana::decode {

EngineGaugeStates::EngineGaugeStates()
{
    for (int number = 1; number <= EngineGauges::kCount; ++number) {
        m_states[number - 1] = std::make_unique<GaugeState>();
        at(number).setText(kNoReadingText);
        m_gauges.set(number, &at(number));
    }
}

void EngineGaugeStates::takeScreenRanges()
{
    // Every state must still exist here, since at() dereferences a pointer that destroy() empties.
    for (int number = 1; number <= EngineGauges::kCount; ++number) {
        const EngineGaugeRow &row = kEngineGauges[number - 1];
        at(number).setMin(row.min);
        at(number).setMax(row.max);
        at(number).setValue(row.start);
    }
}

} // namespace vortana::decode
