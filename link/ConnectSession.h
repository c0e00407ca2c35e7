#pragma once

#include "GaugeState.h"
#include "LinkDelays.h"

#include <QPointer>
#include <QString>

#include <functional>

namespace vortana::NISSANRequestReceive {

// What the main menu plugs into the connection attempt. Every hook is
// optional; an unset hook is skipped. All are called on the UI thread from
// inside InitializeEcu / ScanRegisters / ConnectingGood / InializeTimerFired.
struct ConnectHooks
{
    // Switch the main menu's one-second failure timer (InializeTimer) on or
    // off. When it fires, the screen calls InializeTimerFired(); it may be a
    // repeating or a single-shot timer.
    std::function<void()> startInitializeTimer;
    std::function<void()> stopInitializeTimer;

    // Show the skinned message dialog with this text, modally, and return
    // once it is closed. Unset: the Prompter shows the text (information
    // style, title "VORTANA").
    std::function<void(const QString &text)> showMessageDialog;

    // The hand-over after the scan. closeMainMenu runs the main menu's
    // closing steps (they store the port and unit choices); it may delete the
    // screen later (deleteLater) but not the session or channel before it
    // returns. showDataMenu shows the data menu without waiting for it; the
    // session and the main menu's channel are no longer touched by then.
    std::function<void()> closeMainMenu;
    std::function<void()> showDataMenu;

    // How far the attempt came, for a front end that reports on it: woke once
    // the unit answered the wake-up right (the scan follows at once), scanned
    // once the scan has probed every register (the hand-over follows).
    std::function<void()> woke;
    std::function<void()> scanned;
};

// One main menu's connection attempt: its progress gauge, its hooks and the
// values the handshake fixes for the scan. Owned by the main menu.
struct ConnectSession
{
    // The bar along the bottom of the main menu; null writes nowhere.
    QPointer<GaugeState> ProgressGauge;
    ConnectHooks hooks;

    // Fixed by each InitializeEcu for the scan that follows.
    LinkDelays delays;
    int registerCount = 36;

    // Set while the failure timer's dialog is open, so it reports once.
    bool reportingFailure = false;
};

} // namespace vortana::NISSANRequestReceive
