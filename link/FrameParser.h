#pragma once

#include <QString>

#include <functional>

namespace vortana {
struct EngineGauges;
struct RegisterTables;
struct RegisterUnderDecoding;
struct StreamReceiverState;
struct UserChoices;
class SerialLink;
} // namespace vortana

namespace vortana::NISSANRequestReceive {

// Cuts the frame in rx.FrameText into its registers, in ascending register
// order over RequestedRegisters, one byte per requested register, and hands
// each to its decoder with the record holding that register's bytes only.
// A two-byte register
// is decoded only when its second byte was requested too; a byte whose partner
// is missing is consumed and passed over. Ends with FrameText and ReplyText
// empty and notifications on again.
void ParseFrame(StreamReceiverState &rx, const RegisterTables &registers,
                RegisterUnderDecoding &record, const UserChoices &units, const EngineGauges &gauges,
                SerialLink &link, const std::function<void()> &yieldEvents);

// The walk of ParseFrame over a frame's hex text, touching no channel: a
// recorded frame played back goes through the same decoders as a live one.
void DecodeFrame(const QString &frame, const RegisterTables &registers,
                 RegisterUnderDecoding &record, const UserChoices &units,
                 const EngineGauges &gauges, const std::function<void()> &yieldEvents);

} // namespace vortana::NISSANRequestReceive
