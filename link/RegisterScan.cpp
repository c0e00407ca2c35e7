#include "RegisterScan.h"

#include "AppContext.h"
#include "Clock.h"
#include "Prompter.h"
#include "ReplyWait.h"
#include "SerialLink.h"
#include "WireProtocol.h"

namespace vortana::NISSANRequestReceive {

namespace {
enum class Probe
{
    ChannelFailed,
    Done
};

// One register: command, register number, stop byte. Records the register
// when its number came back; a silent second is no echo, not an echo of 0.
Probe probeRegister(AppContext &ctx, link::SerialLink &link, ConnectSession &session, int reg,
                    int &found)
{
    AppState &state = ctx.state;
    if (!link.discard() || !link.sendByte(kRegisterCommand))
        return Probe::ChannelFailed;
    ctx.clock->pause(session.delays.D4);
    if (!WaitForReply(ctx, link))
        return Probe::ChannelFailed;
    if (LastReplyByte(state.rx.ReplyText) != kCommandAck)
        return Probe::Done;

    if (!link.discard() || !link.sendByte(static_cast<quint8>(reg)))
        return Probe::ChannelFailed;
    ctx.clock->pause(session.delays.D5);
    if (!WaitForReply(ctx, link))
        return Probe::ChannelFailed;
    if (LastReplyByte(state.rx.ReplyText) == static_cast<quint8>(reg)) {
        ++found;
        state.registers.AvailableRegisters[reg] = true;
    }

    if (!link.sendByte(kStopByte) || !WaitForReply(ctx, link))
        return Probe::ChannelFailed;
    if (session.ProgressGauge)
        session.ProgressGauge->setText(QStringLiteral("SCANNING REGISTER %1").arg(reg));
    return Probe::Done;
}
} // namespace

void ScanRegisters(AppContext &ctx, link::SerialLink &link, ConnectSession &session)
{
    int found = 0;
    for (int reg = 0;; ++reg) {
        if (session.ProgressGauge)
            session.ProgressGauge->setValue(session.ProgressGauge->Value() + 1);
        if (reg >= session.registerCount)
            break;
        if (probeRegister(ctx, link, session, reg, found) == Probe::ChannelFailed) {
            // The port vanished or refused a send: end like a failed handshake,
            // so the failure timer reports it and then clears Connecting.
            if (session.ProgressGauge)
                session.ProgressGauge->setText(QStringLiteral("INITIALIZING FAILED"));
            if (session.hooks.startInitializeTimer)
                session.hooks.startInitializeTimer();
            return;
        }
    }

    if (session.hooks.scanned)
        session.hooks.scanned();
    ctx.state.link.Connecting = false;
    if (found == 0 && ctx.prompter)
        ctx.prompter->prompt(QStringLiteral("Unable To Scan Valid Register"),
                             QStringLiteral("AUTO SCAN"), MessageStyle::Warning);
    if (GaugeState *gauge = session.ProgressGauge) {
        gauge->setValue(45);
        gauge->setText(QStringLiteral("VORTANA"));
    }
    ConnectingGood(ctx, link, session);
}

void ConnectingGood(AppContext &ctx, link::SerialLink &link, ConnectSession &session)
{
    ctx.state.link.LinkActive = true;
    if (session.ProgressGauge)
        session.ProgressGauge->setText(QStringLiteral("SCANNING SUCCESS..."));
    if (link.isOpen())
        link.close();
    // The main menu may go away while it closes; keep what is still needed.
    const auto showDataMenu = session.hooks.showDataMenu;
    Clock *clock = ctx.clock;
    clock->pause(30);
    if (session.hooks.closeMainMenu)
        session.hooks.closeMainMenu();
    clock->pause(30);
    if (showDataMenu)
        showDataMenu();
}

} // namespace vortana::NISSANRequestReceive
