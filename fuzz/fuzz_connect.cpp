// The CONNECT press against a unit whose every answer comes from the input:
// the wake-up bytes and pauses come from a per-user store filled by the input
// too. Whatever the unit says, or if it says nothing, or the port vanishes,
// the attempt ends within bounded (fake) time, either handed over to the data
// menu or with the failure timer on to report it.
#include "AppContext.h"
#include "ConnectSession.h"
#include "FakeSerialLink.h"
#include "FuzzInput.h"
#include "Handshake.h"
#include "LinkParameters.h"
#include "TestServices.h"
#include "WireProtocol.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

using namespace vortana;
using namespace vortana::NISSANRequestReceive;

namespace {

[[noreturn]] void fail(const char *what, qint64 value = 0)
{
    std::fprintf(stderr, "fuzz_connect: %s (%lld)\n", what, static_cast<long long>(value));
    std::abort();
}

// Three pauses of at most 999 ms, then per register two pauses of at most
// 999 ms and three answers awaited at most a second each, then the hand-over.
constexpr qint64 kLongestAttemptMs =
    3 * kMaxPauseMs + kScanRegisterCount * (2 * kMaxPauseMs + 3 * kReplyTimeoutMs) + 60;

const char *const kKeys[] = {"EngineInit", "D1", "D2", "D3", "D4", "D5", "D6"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static int argc = 1;
    static char name[] = "fuzz_connect";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::FuzzInput in(data, size);
    test::TestServices services;
    test::FakeSerialLink link(&services.clock);
    test::MemorySettingsStore &store = services.memoryStore;
    AppContext ctx;
    services.wire(ctx);

    // Which stored values are present, then their texts.
    const quint8 present = in.byte();
    for (int k = 0; k < 7; ++k)
        if (present & (1 << k))
            store.values.insert(QStringLiteral("Settings/") + QLatin1String(kKeys[k]), in.text(8));
    LoadLinkParameters(ctx.state.params, store);

    // The unit answers every send from the script: a control byte (0xFF: the
    // cable is pulled, 0xFE: sends are refused from now on, otherwise the
    // number of answer bytes in its low two bits and their delay in steps of
    // 25 ms above them), then the answer bytes.
    link.setResponder([&in](test::FakeSerialLink &l, const QByteArray &) {
        if (in.empty())
            return;
        const quint8 c = in.byte();
        if (c == 0xFF) {
            l.vanish();
            return;
        }
        if (c == 0xFE) {
            l.failSendsAfter(0);
            return;
        }
        const QByteArray answer = in.take(c & 3);
        l.feedAfter(qint64(c >> 2) * 25, answer);
    });

    GaugeState progress;
    ConnectSession session;
    session.ProgressGauge = &progress;
    bool timerOn = false;
    int dataMenus = 0;
    int closes = 0;
    session.hooks.startInitializeTimer = [&] { timerOn = true; };
    session.hooks.stopInitializeTimer = [&] { timerOn = false; };
    session.hooks.showMessageDialog = [](const QString &) {};
    session.hooks.closeMainMenu = [&] { ++closes; };
    session.hooks.showDataMenu = [&] { ++dataMenus; };

    link.open();
    InitializeEcu(ctx, link, session);

    if (services.clock.nowMs() > kLongestAttemptMs)
        fail("the attempt outlasted its bound, ms", services.clock.nowMs());
    if (link.sends().size() > 3 + 3 * kScanRegisterCount)
        fail("more bytes sent than a handshake and a scan hold", link.sends().size());
    const bool handedOver = dataMenus == 1 && closes == 1 && ctx.state.link.LinkActive;
    const bool reporting = timerOn && ctx.state.link.Connecting && dataMenus == 0;
    if (handedOver == reporting)
        fail("the attempt neither handed over nor left its failure to be reported");
    if (handedOver && (ctx.state.link.Connecting || link.isOpen()))
        fail("a handed-over attempt left the channel open or Connecting set");
    if (reporting) {
        InializeTimerFired(ctx, session);
        if (ctx.state.link.Connecting || timerOn)
            fail("the failure report left Connecting or the timer on");
    }
    QCoreApplication::processEvents();
    return 0;
}
