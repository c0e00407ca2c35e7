/*
 * Connects the decoded gauges and the stream's registers to the inputs of the car computer.
 * CarInputGauges finds the gauge numbers once, and both InputsOfFrame and StreamedOf go through
 * them, so values and availability refer to the same gauges.
 */
#include "CarInputs.h"

#include "AppState.h"
#include "EngineGauges.h"
#include "GaugeDescription.h"
#include "ProcessPids.h"

namespace vortana::car {

namespace {
constexpr double kLineBytesPerSecond = 960;

std::optional<double> readingOf(const decode::EngineGauges &gauges, int number)
{
    const GaugeState *gauge = gauges.gauge(number);
    return gauge ? gauge->Reading() : std::nullopt;
}

bool streams(const RegisterTables &registers, int gauge)
{
    const ProcessPids::DecoderRow *row = ProcessPids::DecoderOfGauge(gauge);
    // A two-byte value needs its next register as well; with one half requested it counts as not
    // streamed.
    return row && registers.RequestedRegisters[row->code] &&
           (row->bytes == 1 || registers.RequestedRegisters[row->code + 1]);
}
} // namespace

const InputGauges &CarInputGauges()
{
    static const InputGauges gauges = [] {
        InputGauges found{decode::EngineSpeedGauge(), decode::SpeedGauge(), 0, 0};
        // The injection times in gauge order: the left bank's first.
        for (int n = 1; n <= decode::EngineGauges::kCount; ++n) {
            // Gauge numbers start at 1, so 0 marks a bank not found yet: the first match becomes
            // the left, a later one the right.
            const ProcessPids::DecoderRow *row = ProcessPids::DecoderOfGauge(n);
            if (!row || row->formula != ProcessPids::Formula::InjectionMs)
                continue;
            (found.injLeft == 0 ? found.injLeft : found.injRight) = n;
        }
        return found;
    }();
    return gauges;
}

FrameInputs InputsOfFrame(const decode::EngineGauges &gauges, double seconds)
{
    const InputGauges &in = CarInputGauges();
    // The values are matched by position to FrameInputs, whose fields share types, so a swapped
    // pair would still compile.
    return {seconds, readingOf(gauges, in.rpm), readingOf(gauges, in.speed),
            readingOf(gauges, in.injLeft), readingOf(gauges, in.injRight)};
}

StreamedInputs StreamedOf(const RegisterTables &registers)
{
    const InputGauges &in = CarInputGauges();
    return {streams(registers, in.rpm), streams(registers, in.speed),
            streams(registers, in.injLeft), streams(registers, in.injRight)};
}

double FrameLineSeconds(int dataBytes)
{
    // The 2 adds the sync and length bytes: 94 data bytes make 96 / 960 = 0.1 s.
    return (qMax(dataBytes, 0) + 2) / kLineBytesPerSecond;
}

} // namespace vortana::car
