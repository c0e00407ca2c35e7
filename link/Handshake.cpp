#include "Handshake.h"

#include "AppContext.h"
#include "BitsOperation.h"
#include "Clock.h"
#include "Prompter.h"
#include "RegisterScan.h"
#include "SerialLink.h"
#include "WireProtocol.h"

namespace vortana::NISSANRequestReceive {

namespace {
void call(const std::function<void()> &hook)
{
    if (hook)
        hook();
}

void setValue(ConnectSession &session, qint32 value)
{
    if (session.ProgressGauge)
        session.ProgressGauge->setValue(value);
}

void setText(ConnectSession &session, const QString &text)
{
    if (session.ProgressGauge)
        session.ProgressGauge->setText(text);
}

// Sends the byte written in hex; false when the text is no byte or the send fails.
bool sendHexByte(link::SerialLink &link, const QString &text)
{
    const auto byte = BitsOperation::HexToByte(text);
    return byte.ok && link.sendByte(byte.value);
}
} // namespace

void InitializeEcu(AppContext &ctx, link::SerialLink &link, ConnectSession &session)
{
    AppState &state = ctx.state;
    if (GaugeState *gauge = session.ProgressGauge) {
        gauge->setMin(1);
        gauge->setMax(45);
        gauge->setValue(1);
        gauge->setText(QStringLiteral("INITIALIZING ECU..."));
    }
    session.delays = ConvertDelays(state.params);
    session.registerCount = kScanRegisterCount;

    // From here a failure ends the attempt silently; the failure timer reports it.
    call(session.hooks.startInitializeTimer);
    state.link.Connecting = true;

    link.setReceiveThreshold(0);
    link.setReadLength(0);
    if (!link.discard())
        return;
    state.rx.ReplyText.clear();
    setValue(session, 2);
    state.registers.AvailableRegisters.fill(false);
    setValue(session, 3);

    const auto byte3 = BitsOperation::HexToByte(state.params.InitBytes.Byte3);
    if (!byte3.ok)
        return;
    const quint8 expected = 255 - byte3.value;
    state.link.ActiveDataScreen = QStringLiteral("ENGINE");

    if (!sendHexByte(link, state.params.InitBytes.Byte1))
        return;
    ctx.clock->pause(session.delays.D1);
    if (!sendHexByte(link, state.params.InitBytes.Byte2))
        return;
    ctx.clock->pause(session.delays.D2);
    if (!sendHexByte(link, state.params.InitBytes.Byte3))
        return;
    ctx.clock->pause(session.delays.D3);

    // Only what arrived within the pauses counts, and of that only the last
    // byte: the first ones may be echoes of what was sent.
    const auto answer = link.read();
    if (!answer)
        return;
    AppendReplyHex(state.rx.ReplyText, *answer);
    setValue(session, 4);

    const auto last = LastReplyByte(state.rx.ReplyText);
    if (last && *last == expected) {
        setValue(session, 10);
        call(session.hooks.stopInitializeTimer);
        call(session.hooks.woke);
        setText(session, QStringLiteral("INITIALIZING SUCCESS..."));
        ScanRegisters(ctx, link, session);
    } else {
        setText(session, QStringLiteral("INITIALIZING FAILED"));
    }
}

void InializeTimerFired(AppContext &ctx, ConnectSession &session)
{
    if (session.reportingFailure)
        return;
    session.reportingFailure = true;
    // Off before the dialog: a repeating timer must not stack a second dialog
    // on the first while it waits to be closed.
    call(session.hooks.stopInitializeTimer);
    setText(session, QStringLiteral("VORTANA"));
    setValue(session, 45);
    if (session.hooks.showMessageDialog)
        session.hooks.showMessageDialog(kInitializeFailedMessage);
    else if (ctx.prompter)
        ctx.prompter->prompt(kInitializeFailedMessage, QStringLiteral("VORTANA"),
                             MessageStyle::Information);
    ctx.state.link.Connecting = false;
    session.reportingFailure = false;
}

} // namespace vortana::NISSANRequestReceive
