#pragma once

#include <QtGlobal>

namespace vortana {
struct AppContext;
struct StreamReceiverState;
} // namespace vortana

namespace vortana::decode {
struct EngineGauges;
} // namespace vortana::decode

namespace vortana::link {
class SerialLink;
} // namespace vortana::link

namespace vortana::NISSANRequestReceive {

// The framing state, held in the receiver's SyncSeen / Collecting flags.
enum class ReceiverState
{
    Hunting,
    Synced,
    Collecting
};

ReceiverState CurrentReceiverState(const StreamReceiverState &rx);
void SetReceiverState(StreamReceiverState &rx, ReceiverState next);

// The framing state machine, without any I/O: feeds one received byte
// (ReplyText becomes its two hex digits) through sync 0xFF, the length byte
// (a frame is taken only when it equals ExpectedLength) and the data bytes
// (collected in FrameText). True when this byte completed a frame whose text
// holds exactly its length in bytes while the link is active: hand it to
// ParseFrame.
bool TakeByte(StreamReceiverState &rx, bool linkActive, quint8 byte);

// Drops the backlog state: Hunting with empty FrameText and ReplyText.
void ResetToHunting(StreamReceiverState &rx);

// The fewest bytes after which a frame can be complete, from where the
// framing stands: the rest of a frame being collected, else its length byte
// and data, else its sync byte too. Never less than 1.
int BytesBeforeAFrameCanEnd(const StreamReceiverState &rx);

// The data menu wires its stream channel once:
//     connect(&NissanComAuto, &SerialLink::receiveNotification,
//             [&] { OnReceiveNotification(ctx, NissanComAuto, engineGauges); });
// and DATA 1 opens the channel with read length 1 and calls StreamRequest.
//
// The stream channel's receive notification: one byte per call. Handles the
// line events, LinkActive off (the buffer is emptied), a backlog of more than
// 900 bytes between frames (dropped at once), and a complete frame: receive
// notifications off, then ParseFrame while ActiveDataScreen is "ENGINE".
// Whatever happens while a frame is handled, notifications are switched back
// on at its end, so the next frame is taken. A notification raised while one
// is still running (its handler let events run) reads nothing: the channel
// raises it again while bytes wait, so bytes keep their order and the stack
// stays flat however long the stream hunts. Each byte taken tells the channel
// how many more a frame needs (setBytesWanted). Never throws. True when the
// byte completed a frame that was handed on.
bool OnReceiveNotification(AppContext &ctx, link::SerialLink &link,
                           const decode::EngineGauges &gauges);

} // namespace vortana::NISSANRequestReceive
