#include "FrameParser.h"

#include "AppState.h"
#include "BitsOperation.h"
#include "EngineGauges.h"
#include "ProcessPids.h"
#include "SerialLink.h"
#include "WireProtocol.h"

#include <algorithm>

namespace vortana::NISSANRequestReceive {

namespace {
int hexDigitOrZero(QChar c)
{
    return std::max(0, BitsOperation::HexDigit(c));
}

// The byte whose two hex digits stand at a byte's place in the frame's text.
quint8 byteAt(const QString &frame, qsizetype position)
{
    return static_cast<quint8>(16 * hexDigitOrZero(frame.at(2 * position)) +
                               hexDigitOrZero(frame.at(2 * position + 1)));
}
} // namespace

void ParseFrame(StreamReceiverState &rx, const RegisterTables &registers, const UserChoices &units,
                const decode::EngineGauges &gauges, link::SerialLink &link,
                const std::function<void()> &yieldEvents)
{
    // The frame is moved out: a decoder that lets events run may see a new
    // request reset FrameText, and this frame must still be walked as it came.
    const QString frame = std::move(rx.FrameText);
    rx.FrameText.clear();
    DecodeFrame(frame, registers, units, gauges, yieldEvents);
    rx.ReplyText.clear();
    link.setReceiveThreshold(1);
}

void DecodeFrame(const QString &frame, const RegisterTables &registers, const UserChoices &units,
                 const decode::EngineGauges &gauges, const std::function<void()> &yieldEvents)
{
    const auto requested = registers.RequestedRegisters;
    const qsizetype available = frame.size() / 2;
    qsizetype position = 0; // in bytes

    for (int reg = 0; reg < kScanRegisterCount && position < available; ++reg) {
        if (!requested[reg])
            continue;
        const auto code = static_cast<quint8>(reg);
        const bool pairComplete = ProcessPids::IsTwoByteRegister(code) &&
                                  reg + 1 < kScanRegisterCount && requested[reg + 1];
        quint8 high = 0;
        quint8 low = 0;
        if (pairComplete) {
            if (position + 2 > available)
                break;
            high = byteAt(frame, position);
            low = byteAt(frame, position + 1);
            position += 2;
            ++reg; // the second byte is consumed with its register
        } else {
            high = byteAt(frame, position);
            ++position;
            // A first byte without its second, or a second without its first,
            // is no reading: consumed here so later registers stay in place.
            if (ProcessPids::IsTwoByteRegister(code) || ProcessPids::IsSecondByteRegister(code))
                continue;
        }
        if (const ProcessPids::DecoderRow *row = ProcessPids::FindDecoder(code)) {
            ProcessPids::DecodeBytes(*row, high, low, units, gauges);
            if (yieldEvents)
                yieldEvents();
        }
    }
}

} // namespace vortana::NISSANRequestReceive
