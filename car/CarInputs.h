#pragma once

#include "CarComputer.h"

namespace vortana {
struct RegisterTables;
} // namespace vortana

namespace vortana::decode {
struct EngineGauges;
} // namespace vortana::decode

namespace vortana::car {

// The gauges a frame's inputs come from: the engine speed, the road speed and
// the injection times of the left and right banks, as the decoders number them.
struct InputGauges
{
    int rpm = 0;
    int speed = 0;
    int injLeft = 0;
    int injRight = 0;
};
const InputGauges &CarInputGauges();

// The inputs of one frame as its gauges show them after decoding.
FrameInputs InputsOfFrame(const decode::EngineGauges &gauges, double seconds);

// Which inputs the stream request carries (both bytes of a two-byte register).
StreamedInputs StreamedOf(const RegisterTables &registers);

// The time a whole frame of dataBytes takes on the line (sync and length
// byte too, ten bits a byte at 9600 baud): the frames' own clock, which a
// busy car computer reading them late does not move.
double FrameLineSeconds(int dataBytes);

} // namespace vortana::car
