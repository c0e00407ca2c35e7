// One fault code, erase or identity exchange against a unit whose every answer
// comes from the input, at times the input chooses, the cable perhaps pulled
// mid-way. Whatever it says, the exchange ends within its bounds (fake time),
// sent only its command, 0xF0 and the stop, in that order, and a frame it
// calls right has the shape asked for: codes a unit can hold, an identity of
// any length (its part number read only from the 22-byte shape).
#include "FakeSerialLink.h"
#include "FaultCodes.h"
#include "FuzzInput.h"
#include "UnitExchange.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

using namespace vortana;
using namespace vortana::NISSANRequestReceive;

namespace {

[[noreturn]] void fail(const char *what, qint64 value = 0)
{
    std::fprintf(stderr, "fuzz_codes: %s (%lld)\n", what, static_cast<long long>(value));
    std::abort();
}

// Echo, frame, stop: the longest the bounds allow, and a little for the last read.
constexpr qint64 kLongestMs = 1000 + 1500 + 1000 + 50;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static int argc = 1;
    static char name[] = "fuzz_codes";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::FuzzInput in(data, size);
    test::FakeClock clock;
    test::FakeSerialLink link(&clock);
    const UnitCommand command = UnitCommand(in.below(3));
    // The unit's answers: chunks of bytes, each some milliseconds after the last.
    qint64 at = 0;
    for (int chunks = in.below(12); chunks > 0 && !in.empty(); --chunks) {
        at += in.below(700);
        link.feedAt(at, in.bytes(64));
    }
    const qint64 vanishAt = in.flag() ? in.below(4000) : -1;
    if (vanishAt >= 0)
        clock.onAdvance = [&](qint64 now) {
            if (now >= vanishAt)
                link.vanish();
        };
    link.open();

    const ExchangeResult result = RunUnitExchange(link, clock, command);
    if (clock.nowMs() > kLongestMs)
        fail("the exchange outran its bounds", clock.nowMs());
    const QByteArray sent = link.written();
    const QByteArray full = QByteArray(1, char(CommandByte(command))) + char(0xF0) + char(0x30);
    const QByteArray shortened = QByteArray(1, char(CommandByte(command))) + char(0x30);
    if (!full.startsWith(sent) && !shortened.startsWith(sent))
        fail("sent something beyond the command, 0xF0 and the stop", sent.size());
    if (result.stopSent && sent.back() != char(0x30))
        fail("a stop reported sent that was not");
    if (result.ok() && command == UnitCommand::ReadCodes &&
        (result.frame.isEmpty() || result.frame.size() % 2 != 0))
        fail("codes of no pairs taken", result.frame.size());
    if (result.ok() && command == UnitCommand::ReadCodes && !PlausibleCodesFrame(result.frame))
        fail("codes no unit holds taken", result.frame.size());
    // Any length a frame carries is an identity; none is not.
    if (result.ok() && command == UnitCommand::ReadIdentity && result.frame.isEmpty())
        fail("an empty identity taken");
    if (!IdentityPartNumber(result.frame).isEmpty() && result.frame.size() != 22)
        fail("a part number read from an identity of unknown shape", result.frame.size());
    FaultCodesOf(result.frame);
    IdentityPartNumber(result.frame);
    ExchangeFailureText(result);
    return 0;
}
