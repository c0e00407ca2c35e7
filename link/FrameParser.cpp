#include "FrameParser.h"

#include "AppState.h"
#include "BitsOperation.h"
#include "EngineGauges.h"
#include "ProcessPids.h"
#include "SerialLink.h"
#include "WireProtocol.h"

namespace vortana::NISSANRequestReceive {

namespace {
void clearRecord(RegisterUnderDecoding &record)
{
    record = RegisterUnderDecoding{};
}

void setByte(QString &hex, QString &dec, const QString &digits)
{
    hex = digits;
    dec = QString::number(BitsOperation::HexToByte(digits).value);
}
} // namespace

void ParseFrame(StreamReceiverState &rx, const RegisterTables &registers,
                RegisterUnderDecoding &record, const UserChoices &units, const EngineGauges &gauges,
                SerialLink &link, const std::function<void()> &yieldEvents)
{
    // The frame is moved out: a decoder that lets events run may see a new
    // request reset FrameText, and this frame must still be walked as it came.
    const QString frame = std::move(rx.FrameText);
    rx.FrameText.clear();
    DecodeFrame(frame, registers, record, units, gauges, yieldEvents);
    rx.ReplyText.clear();
    link.setReceiveThreshold(1);
}

void DecodeFrame(const QString &frame, const RegisterTables &registers,
                 RegisterUnderDecoding &record, const UserChoices &units,
                 const EngineGauges &gauges, const std::function<void()> &yieldEvents)
{
    const auto requested = registers.RequestedRegisters;
    const qsizetype available = frame.size() / 2;
    qsizetype position = 0; // in bytes

    clearRecord(record);
    for (int reg = 0; reg < kScanRegisterCount && position < available; ++reg) {
        if (!requested[reg])
            continue;
        clearRecord(record);
        const auto code = static_cast<quint8>(reg);
        const bool pairComplete = ProcessPids::IsTwoByteRegister(code) &&
                                  reg + 1 < kScanRegisterCount && requested[reg + 1];
        if (pairComplete) {
            if (position + 2 > available)
                break;
            setByte(record.RegisterHex.High, record.RegisterDec.High, frame.mid(2 * position, 2));
            setByte(record.RegisterHex.Low, record.RegisterDec.Low, frame.mid(2 * position + 2, 2));
            position += 2;
            ++reg; // the second byte is consumed with its register
        } else {
            setByte(record.RegisterHex.High, record.RegisterDec.High, frame.mid(2 * position, 2));
            ++position;
            // A first byte without its second, or a second without its first,
            // is no reading: consumed here so later registers stay in place.
            if (ProcessPids::IsTwoByteRegister(code) || ProcessPids::IsSecondByteRegister(code))
                continue;
        }
        if (ProcessPids::FindDecoder(code))
            ProcessPids::DecodeRegister(record, units, gauges, code, yieldEvents);
    }
}

} // namespace vortana::NISSANRequestReceive
