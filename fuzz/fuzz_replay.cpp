// Any file a capture reads from, as the replayed unit it makes: it answers its own
// wake-up and streams whole frames of whatever is requested, back to back or at
// the captured pace.
#include "CaptureReplay.h"

#include <cstdio>
#include <cstdlib>

using namespace vortana::ecusim;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_replay: %s\n", what);
    std::abort();
}

void replay(const Capture &capture, bool lineRate)
{
    ReplayOptions options;
    options.lineRate = lineRate;
    options.loop = true;
    EcuModel unit = ReplayModel(capture, options);
    const std::array<quint8, 3> wake =
        capture.wakeBytes.value_or(std::array<quint8, 3>{0xFF, 0xFF, 0xEF});
    qint64 now = 0;
    for (quint8 b : wake)
        unit.receive(b, now);
    now += 100;
    unit.takeDue(now);
    if (!unit.isAwake())
        fail("the replayed unit did not answer its own wake-up");

    QByteArray request;
    int n = 0;
    for (int r = 0; r < 36 && n < 19; ++r) {
        if (capture.offered.test(r)) {
            request += '\x5A' + QByteArray(1, char(r));
            ++n;
        }
    }
    // A wake-up made of command or register bytes would wake the unit again in the
    // middle of the request; such a unit is not held to whole frames here.
    for (quint8 b : wake) {
        if (b < 0x24 || b == 0x5A || b == 0xF0)
            return;
    }
    if (n == 0)
        return;
    unit.receive(QByteArrayView(request + '\xF0'), now);
    now += 1000;
    const QByteArray wire = unit.takeDue(now).mid(2 * n);
    // Back to back or at the captured pace, the frames are whole and well formed.
    qsizetype at = 0;
    while (at + 2 + n <= wire.size()) {
        if (quint8(wire[at]) != 0xFF || quint8(wire[at + 1]) != n)
            fail("the replayed stream is not made of whole frames");
        at += 2 + n;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<Capture> capture = ReadCapture(input);
    if (capture)
        replay(*capture, size > 0 && (data[0] & 1));
    return 0;
}
