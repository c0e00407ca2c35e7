/*
 * Joins a ConnectSession, its gauge and a ScriptedUnit to one fake link, so that a test can run a
 * whole attempt and read back what the session asked of the menu. The constructor sets default
 * wake-up bytes and pauses and opens the link; a test changes these before it starts the attempt.
 */
#pragma once

#include "AppContext.h"
#include "ConnectSession.h"
#include "FakeSerialLink.h"
#include "ScriptedUnit.h"
#include "TestServices.h"

#include <QStringList>

namespace vortana::test {

// The main menu's side of a connection attempt on a fake channel and clock:
// hooks and gauge texts are recorded in order, with the fake time.
struct ConnectRig : TestServices
{
    FakeSerialLink link{&clock};
    AppContext ctx;
    GaugeState progress;
    NISSANRequestReceive::ConnectSession session;
    ScriptedUnit unit;
    QStringList events;
    QStringList gaugeTexts;
    qint32 highestValue = 0;
    // Both times stay -1 until their hook runs.
    qint64 timerStoppedAtMs = -1;
    qint64 mainMenuClosedAtMs = -1;

    ConnectRig()
    {
        wire(ctx);
        AppState &s = ctx.state;
        s.params.InitBytes = {QStringLiteral("FF"), QStringLiteral("FF"), QStringLiteral("EF")};
        s.params.D1 = s.params.D2 = s.params.D3 = QStringLiteral("100");
        s.params.D4 = s.params.D5 = s.params.D6 = QStringLiteral("25");
        session.ProgressGauge = &progress;
        // The hooks capture this, so a copied or moved rig would still record into the old one.
        auto &h = session.hooks;
        h.startInitializeTimer = [this] { events << QStringLiteral("timer on"); };
        h.stopInitializeTimer = [this] {
            events << QStringLiteral("timer off");
            timerStoppedAtMs = clock.nowMs();
        };
        h.showMessageDialog = [this](const QString &text) {
            events << QStringLiteral("dialog ") + text;
        };
        h.closeMainMenu = [this] {
            events << QStringLiteral("close main menu");
            mainMenuClosedAtMs = clock.nowMs();
        };
        h.showDataMenu = [this] { events << QStringLiteral("show data menu"); };
        QObject::connect(&progress, &GaugeState::changed, [this] {
            // Only a repeat of the latest text is dropped; one that returns later is recorded
            // again.
            if (gaugeTexts.isEmpty() || gaugeTexts.constLast() != progress.Text())
                gaugeTexts << progress.Text();
            highestValue = std::max(highestValue, progress.Value());
        });
        unit.attach(link);
        link.open();
    }
};

} // namespace vortana::test
