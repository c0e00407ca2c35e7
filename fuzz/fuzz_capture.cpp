// Any file as a wire capture, text or raw: nothing crashes, every frame read has
// one byte per register of its stream, and a text capture written back in the same
// form reads the same.
#include "Capture.h"

#include <cstdio>
#include <cstdlib>

using namespace vortana::capture;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_capture: %s\n", what);
    std::abort();
}

QByteArray asText(const QList<CaptureChunk> &chunks)
{
    QByteArray text;
    for (const CaptureChunk &c : chunks) {
        text += QByteArray::number(c.atMs / 1000) + '.' +
                QByteArray::number(c.atMs % 1000).rightJustified(3, '0');
        text += c.direction == WireDirection::ToUnit ? " >" : " <";
        text += ' ' + c.bytes.toHex(' ') + '\n';
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto chunks = ParseCaptureText(input)) {
        const auto again = ParseCaptureText(asText(*chunks));
        if (!again || *again != *chunks)
            fail("a capture written back does not read the same");
    }
    const std::optional<Capture> capture = ReadCapture(input);
    if (!capture)
        return 0;
    for (const CapturedStream &stream : capture->streams) {
        for (const CapturedFrame &frame : stream.frames) {
            if (frame.data.size() != stream.registers.size())
                fail("a frame does not carry one byte per register");
        }
        for (quint8 r : stream.registers) {
            if (!capture->offered.test(r))
                fail("a streamed register is not offered");
        }
    }
    return 0;
}
