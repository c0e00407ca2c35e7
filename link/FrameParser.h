#pragma once

namespace vortana {
struct AppContext;
struct EngineGauges;
class SerialLink;
} // namespace vortana

namespace vortana::NISSANRequestReceive {

// Cuts the frame in FrameText into its registers, in ascending register
// order over RequestedRegisters, one byte per requested register, and hands
// each to its decoder with RegisterHex / RegisterDec holding that register's
// bytes only. A two-byte register is decoded only when its second byte was
// requested too; a byte whose partner is missing is consumed and passed over.
// Ends with FrameText and ReplyText empty and notifications on again.
void ParseFrame(AppContext &ctx, SerialLink &link, const EngineGauges &gauges);

} // namespace vortana::NISSANRequestReceive
