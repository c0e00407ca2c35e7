// Bytes from the serial line into the stream receiver, the frame parser and
// the decoders, with the link as DATA 1 leaves it after a request for a
// random set of registers. Line events, a vanishing port, the screen closing
// and a new request while a decoder lets events run are scripted by the input.
#include "AppContext.h"
#include "EngineGaugeStates.h"
#include "EngineGauges.h"
#include "FakeSerialLink.h"
#include "FrameParser.h"
#include "FuzzInput.h"
#include "StreamReceiver.h"
#include "StreamRequest.h"
#include "TestServices.h"
#include "WireProtocol.h"

#include <QCoreApplication>

#include <cstdlib>
#include <memory>

using namespace vortana;
using namespace vortana::NISSANRequestReceive;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_stream: %s\n", what);
    std::abort();
}

const char *const kUnits[][2] = {{"KPH", "C"}, {"MPH", "F"}, {"", ""}, {"kph", "c"}};
const char *const kScreens[] = {"ENGINE", "", "engine", "MENU"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::FuzzInput in(data, size);
    test::TestServices services;
    test::FakeSerialLink link;
    AppContext ctx;
    AppState &s = ctx.state;
    services.wire(ctx);

    const quint8 setup = in.byte();
    s.choices.SpeedUnit = QLatin1String(kUnits[setup & 3][0]);
    s.choices.TemperatureUnit = QLatin1String(kUnits[setup & 3][1]);
    s.link.ActiveDataScreen = QLatin1String(kScreens[(setup >> 2) & 3]);
    const int yieldMode = (setup >> 4) & 7;
    link.playFromMemory({}, (setup & 0x80) ? 4096 : 8);
    for (int reg = 0; reg < kScanRegisterCount; ++reg)
        s.registers.AvailableRegisters[reg] =
            in.byte() & 1; // one byte a register keeps inputs readable
    s.params.D6 = in.text(4);

    decode::EngineGaugeStates states;
    decode::EngineGauges &gauges = states.gauges();

    s.link.LinkActive = true;
    if (!StreamRequest(ctx, link))
        fail("a request on an open channel with the link on failed");
    if (s.rx.ExpectedLength > kMaxRequestedRegisters)
        fail("more registers requested than a frame carries");

    const int &yields = services.yields; // StreamRequest above yields nothing
    services.onYield = [&] {
        switch (yieldMode) {
        case 1:
            if (yields % 7 == 0)
                ResetToHunting(s.rx);
            break;
        case 2:
            if (yields % 5 == 0)
                gauges.clear(); // the engine data screen closes mid-frame
            break;
        case 3:
            if (yields % 11 == 0)
                StreamRequest(ctx, link);
            break;
        case 4:
            OnReceiveNotification(ctx, link, gauges); // must read nothing
            break;
        default:
            break;
        }
    };

    // The script: a control byte, then a chunk of line bytes or an event.
    int steps = 0;
    while (!in.empty() && ++steps < 4096) {
        const quint8 c = in.byte();
        if ((c & 3) != 3) {
            link.feed(in.take(c >> 2));
        } else {
            switch ((c >> 2) & 7) {
            case 0:
                link.setEventCode(in.byte()); // a line event instead of data
                break;
            case 1:
                if (link.vanished()) // the port vanishes (or comes back)
                    link.reappear();
                else
                    link.vanish();
                break;
            case 2:
                s.link.LinkActive = !s.link.LinkActive;
                break;
            case 3:
                gauges.clear();
                break;
            default:
                link.setEventCode(link::SerialLink::kDataReceived);
                break;
            }
        }
        // Drain what waits, one notification per byte as the channel raises them.
        for (int guard = 0;
             guard < 8192 && link.isOpen() && !link.streamDrained() && link.receiveThreshold() == 1;
             ++guard) {
            const qsizetype before = link.streamPosition();
            const bool frame = OnReceiveNotification(ctx, link, gauges);
            if (frame && link.receiveThreshold() != 1)
                fail("a handled frame left receive notifications off");
            if (s.rx.FrameText.size() > 2 * 255)
                fail("the frame text outgrew the longest frame");
            if (link.streamPosition() == before &&
                link.eventCode() == link::SerialLink::kDataReceived && s.link.LinkActive)
                fail("a data notification on a live link read nothing");
            if (link.eventCode() != link::SerialLink::kDataReceived)
                break; // line events read nothing; the next step may end them
        }
    }

    // The same bytes through the bare state machine and the parser.
    AppState bare;
    bare.link.LinkActive = true;
    bare.rx.ExpectedLength = s.rx.ExpectedLength;
    bare.registers.RequestedRegisters = s.registers.RequestedRegisters;
    AppContext bareCtx;
    bareCtx.state = bare;
    for (const char ch : link.stream()) {
        if (TakeByte(bareCtx.state.rx, bareCtx.state.link.LinkActive, static_cast<quint8>(ch))) {
            if (bareCtx.state.rx.FrameText.size() != 2 * bareCtx.state.rx.ExpectedLength)
                fail("a completed frame does not hold its length");
            ParseFrame(bareCtx.state.rx, bareCtx.state.registers, bareCtx.state.choices, gauges,
                       link, bareCtx.yieldEvents);
            if (!bareCtx.state.rx.FrameText.isEmpty())
                fail("the parser left a frame behind");
        }
    }
    return 0;
}
