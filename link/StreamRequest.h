#pragma once

namespace vortana {
struct AppContext;
class SerialLink;
} // namespace vortana

namespace vortana::NISSANRequestReceive {

// Resets the receiver, chooses up to 19 of the recorded registers in
// ascending order (never 0x0E, 0x10, 0x18, 0x19, 0x20; recorded registers past
// the limit are switched off in AvailableRegisters), sends 0x5A r for each and
// 0xF0, pausing D6 ms after every byte, drops the unit's answers to the
// request and switches receive notifications on. The stream channel must be
// open with read length 1. Nothing is sent while LinkActive is off; on any
// failure notifications stay off. True when the request went out.
bool StreamRequest(AppContext &ctx, SerialLink &link);

} // namespace vortana::NISSANRequestReceive
