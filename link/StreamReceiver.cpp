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

ReceiverState CurrentReceiverState(const AppState &state)
{
    if (state.Collecting)
        return ReceiverState::Collecting;
    return state.SyncSeen ? ReceiverState::Synced : ReceiverState::Hunting;
}

void SetReceiverState(AppState &state, ReceiverState next)
{
    state.SyncSeen = next == ReceiverState::Synced;
    state.Collecting = next == ReceiverState::Collecting;
}

void ResetToHunting(AppState &state)
{
    SetReceiverState(state, ReceiverState::Hunting);
    state.FrameText.clear();
    state.ReplyText.clear();
}

bool TakeByte(AppState &state, quint8 byte)
{
    // Written in place: the text keeps its buffer from byte to byte.
    state.ReplyText.resize(2);
    state.ReplyText[0] = QLatin1Char(BitsOperation::HexDigitChar(byte >> 4));
    state.ReplyText[1] = QLatin1Char(BitsOperation::HexDigitChar(byte));
    switch (CurrentReceiverState(state)) {
    case ReceiverState::Collecting:
        state.FrameText += state.ReplyText;
        ++state.FrameByteCount;
        if (state.FrameByteCount < state.FrameLength)
            return false;
        state.FrameByteCount = 0;
        SetReceiverState(state, ReceiverState::Hunting);
        return state.LinkActive && state.FrameText.size() == 2 * qsizetype(state.FrameLength);
    case ReceiverState::Synced:
        if (byte == kSyncByte) {
            ResetToHunting(state);
            return false;
        }
        state.FrameLength = byte;
        SetReceiverState(state, state.FrameLength == state.ExpectedLength
                                    ? ReceiverState::Collecting
                                    : ReceiverState::Hunting);
        state.FrameText.clear();
        return false;
    case ReceiverState::Hunting:
        if (byte == kSyncByte)
            SetReceiverState(state, ReceiverState::Synced);
        state.FrameText.clear();
        return false;
    }
    return false;
}

bool OnReceiveNotification(AppContext &ctx, SerialLink &link, const EngineGauges &gauges)
{
    // All notifications run on the UI thread; one depth count serves them all.
    static thread_local int depth = 0;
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
        if (link.eventCode() != SerialLink::kDataReceived) {
            yield(ctx);
            return false;
        }
        if (!state.LinkActive) {
            link.setReadLength(0);
            link.discard();
            return false;
        }
        const ReceiverState before = CurrentReceiverState(state);
        if (before != ReceiverState::Collecting &&
            link.waitingCount().value_or(0) > kBacklogLimit) {
            link.setReadLength(0);
            link.discard();
            link.setReadLength(1);
            ResetToHunting(state);
            return false;
        }
        const auto bytes = link.read();
        if (!bytes || bytes->isEmpty())
            return false;
        if (TakeByte(state, static_cast<quint8>(bytes->at(0)))) {
            frameTaken = true;
            link.setReceiveThreshold(0);
            if (ctx.clock)
                ctx.clock->pause(0);
            if (state.ActiveDataScreen == QLatin1String("ENGINE"))
                ParseFrame(ctx, link, gauges);
            else
                state.FrameText.clear();
            link.setReceiveThreshold(1);
        } else if (before == ReceiverState::Hunting) {
            yield(ctx);
        }
        return frameTaken;
    } catch (...) {
        // A failure ends this notification quietly; a frame cut short must not
        // leave notifications off, or the stream would halt for good.
        if (frameTaken) {
            state.FrameText.clear();
            link.setReceiveThreshold(1);
        }
    }
    return false;
}

} // namespace vortana::NISSANRequestReceive
