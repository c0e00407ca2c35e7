/*
 * Turns a stream of single bytes into frames: a sync byte, a length byte that must equal
 * ExpectedLength, then that many data bytes gathered as hex text. Each notification reads one
 * byte, TakeByte moves the state on, and a complete frame goes to ParseFrame if the engine screen
 * is active. The state lives in StreamReceiverState between notifications, so a frame may span
 * many of them.
 */
#include "StreamReceiver.h"

#include "AppContext.h"
#include "BitsOperation.h"
#include "Clock.h"
#include "EngineGauges.h"
#include "FrameParser.h"
#include "SerialLink.h"
#include "WireProtocol.h"

namespace vortana::NISSANRequestReceive {

namespace {
void yield(AppContext &ctx)
{
    if (ctx.yieldEvents)
        ctx.yieldEvents();
}
} // namespace

// Collecting outranks SyncSeen should both flags be set; SetReceiverState never leaves them so.
ReceiverState CurrentReceiverState(const StreamReceiverState &rx)
{
    if (rx.Collecting)
        return ReceiverState::Collecting;
    return rx.SyncSeen ? ReceiverState::Synced : ReceiverState::Hunting;
}

void SetReceiverState(StreamReceiverState &rx, ReceiverState next)
{
    rx.SyncSeen = next == ReceiverState::Synced;
    rx.Collecting = next == ReceiverState::Collecting;
}

// FrameByteCount is left as it is, so a call in the middle of a frame would carry the old count
// into the next one.
void ResetToHunting(StreamReceiverState &rx)
{
    SetReceiverState(rx, ReceiverState::Hunting);
    rx.FrameText.clear();
    rx.ReplyText.clear();
}

// With ExpectedLength 10, Hunting needs 12 bytes (sync, length, data), Synced 11, and Collecting
// with 4 taken needs 6.
int BytesBeforeAFrameCanEnd(const StreamReceiverState &rx)
{
    const int data = qMax<int>(rx.ExpectedLength, 0);
    int bytes = 1;
    switch (CurrentReceiverState(rx)) {
    case ReceiverState::Collecting:
        bytes = rx.FrameLength - rx.FrameByteCount;
        break;
    case ReceiverState::Synced:
        bytes = 1 + data;
        break;
    case ReceiverState::Hunting:
        bytes = 2 + data;
        break;
    }
    return qMax(bytes, 1);
}

bool TakeByte(StreamReceiverState &rx, bool linkActive, quint8 byte)
{
    // Written in place: the text keeps its buffer from byte to byte.
    rx.ReplyText.resize(2);
    rx.ReplyText[0] = QLatin1Char(BitsOperation::HexDigitChar(byte >> 4));
    rx.ReplyText[1] = QLatin1Char(BitsOperation::HexDigitChar(byte));
    switch (CurrentReceiverState(rx)) {
    case ReceiverState::Collecting:
        rx.FrameText += rx.ReplyText;
        ++rx.FrameByteCount;
        if (rx.FrameByteCount < rx.FrameLength)
            return false;
        // The next frame counts from here, as the length byte does not reset the count.
        rx.FrameByteCount = 0;
        SetReceiverState(rx, ReceiverState::Hunting);
        // Two digits a byte: a length of 3 must have left 6 characters, or the frame is dropped.
        return linkActive && rx.FrameText.size() == 2 * qsizetype(rx.FrameLength);
    case ReceiverState::Synced:
        // A second sync byte in a row is not taken as a length; a new sync must come first.
        if (byte == kSyncByte) {
            ResetToHunting(rx);
            return false;
        }
        rx.FrameLength = byte;
        SetReceiverState(rx, rx.FrameLength == rx.ExpectedLength ? ReceiverState::Collecting
                                                                 : ReceiverState::Hunting);
        rx.FrameText.clear();
        return false;
    case ReceiverState::Hunting:
        if (byte == kSyncByte)
            SetReceiverState(rx, ReceiverState::Synced);
        rx.FrameText.clear();
        return false;
    }
    return false;
}

bool OnReceiveNotification(AppContext &ctx, link::SerialLink &link,
                           const decode::EngineGauges &gauges)
{
    // All notifications run on the UI thread; one depth count serves them all.
    static thread_local int depth = 0;
    // A nested notification, let in by a yield, returns without reading, so its byte stays in the
    // channel.
    if (depth > 0)
        return false;
    struct Depth
    {
        Depth() { ++depth; }
        ~Depth() { --depth; }
    } inside;

    AppState &state = ctx.state;
    bool frameTaken = false;
    try {
        if (link.eventCode() != link::SerialLink::kDataReceived) {
            yield(ctx);
            return false;
        }
        if (!state.link.LinkActive) {
            link.setReadLength(0);
            link.discard();
            return false;
        }
        const ReceiverState before = CurrentReceiverState(state.rx);
        // A frame already begun is finished whatever the backlog. Otherwise the waiting bytes are
        // dropped, and a sync already seen goes with them, since its length byte may be among
        // them.
        if (before != ReceiverState::Collecting &&
            link.waitingCount().value_or(0) > kBacklogLimit) {
            link.setReadLength(0);
            link.discard();
            link.setReadLength(1);
            ResetToHunting(state.rx);
            return false;
        }
        const auto bytes = link.read();
        if (!bytes || bytes->isEmpty())
            return false;
        // Only the first byte is used, so the read length must be 1 here or the others would be
        // lost.
        const bool complete =
            TakeByte(state.rx, state.link.LinkActive, static_cast<quint8>(bytes->at(0)));
        link.setBytesWanted(BytesBeforeAFrameCanEnd(state.rx));
        if (complete) {
            frameTaken = true;
            // Notifications stay off while the frame is handled, as ParseFrame is given the means
            // to run events.
            link.setReceiveThreshold(0);
            if (ctx.clock)
                ctx.clock->pause(0);
            if (state.link.ActiveDataScreen == QLatin1String("ENGINE"))
                ParseFrame(state.rx, state.registers, state.choices, gauges, link, ctx.yieldEvents);
            else
                state.rx.FrameText.clear();
            link.setReceiveThreshold(1);
        } else if (before == ReceiverState::Hunting) {
            yield(ctx);
        }
        return frameTaken;
    } catch (...) {
        // A failure ends this notification quietly; a frame cut short must not
        // leave notifications off, or the stream would halt for good.
        if (frameTaken) {
            state.rx.FrameText.clear();
            link.setReceiveThreshold(1);
        }
    }
    return false;
}

} // namespace vortana::NISSANRequestReceive
