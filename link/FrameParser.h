#pragma once

#include <QString>

#include <functional>

namespace vortana {
struct RegisterTables;
struct StreamReceiverState;
struct UserChoices;
} // namespace vortana

namespace vortana::decode {
struct EngineGauges;
} // namespace vortana::decode

namespace vortana::link {
class SerialLink;
} // namespace vortana::link

namespace vortana::NISSANRequestReceive {

// Cuts the frame in rx.FrameText into its registers, in ascending register
// order over RequestedRegisters, one byte per requested register, and hands
// each register's bytes to its decoder, letting events run after each
// decoded register. A two-byte register is decoded only when its second byte was requested too; a
// byte whose partner is missing is consumed and passed over. Ends with FrameText and ReplyText
// empty and notifications on again.
void ParseFrame(StreamReceiverState &rx, const RegisterTables &registers, const UserChoices &units,
                const decode::EngineGauges &gauges, link::SerialLink &link,
                const std::function<void()> &yieldEvents);

// The walk of ParseFrame over a frame's hex text, touching no channel: a
// recorded frame played back goes through the same decoders as a live one.
// The frame is hex text as the receiver collects it (a non-hex digit reads as 0).
void DecodeFrame(const QString &frame, const RegisterTables &registers, const UserChoices &units,
                 const decode::EngineGauges &gauges, const std::function<void()> &yieldEvents);

} // namespace vortana::NISSANRequestReceive
