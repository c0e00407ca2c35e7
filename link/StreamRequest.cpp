/*
 * Decides which registers the unit is asked to stream and sends that request. StreamRequest clears
 * the receiver and the previous request, picks registers either from the scan's AvailableRegisters
 * or through GaugeRegisters, and sends a command and register pair for each. It leaves its results
 * in the shared state: RequestedRegisters, which GaugesLeftWithoutData reads afterwards, and
 * ExpectedLength, which the receiver holds each frame's length byte against.
 */
#include "StreamRequest.h"

#include "AppContext.h"
#include "Clock.h"
#include "IniFile.h"
#include "LinkDelays.h"
#include "ProcessPids.h"
#include "SerialLink.h"
#include "StreamReceiver.h"
#include "WireProtocol.h"

namespace vortana::NISSANRequestReceive {

std::array<bool, 36> GaugeRegisters(const RegisterTables &registers)
{
    static_assert(kScanRegisterCount == 36);
    std::array<bool, 36> chosen{};
    int count = 0;
    for (int gauge = 1; gauge <= 20; ++gauge) {
        const ProcessPids::DecoderRow *row = ProcessPids::DecoderOfGauge(gauge);
        if (!row || row->code + row->bytes > kScanRegisterCount)
            continue;
        bool offered = true;
        for (int b = 0; b < row->bytes; ++b)
            offered = offered && registers.AvailableRegisters[row->code + b] &&
                      !IsNeverRequested(row->code + b);
        // A gauge that does not fit is skipped without ending the search: with 18 bytes counted, a
        // two-byte gauge would make 20 and is passed over, yet a later one-byte gauge still brings
        // the count to 19.
        if (!offered || count + row->bytes > kMaxRequestedRegisters)
            continue;
        for (int b = 0; b < row->bytes; ++b)
            chosen[row->code + b] = true;
        count += row->bytes;
    }
    return chosen;
}

QList<int> GaugesLeftWithoutData(const QList<int> &offered, const RegisterTables &registers)
{
    QList<int> left;
    for (int gauge = 1; gauge <= 20; ++gauge) {
        const ProcessPids::DecoderRow *row = ProcessPids::DecoderOfGauge(gauge);
        if (!row || row->code + row->bytes > kScanRegisterCount)
            continue;
        bool all = true, requested = true;
        for (int b = 0; b < row->bytes; ++b) {
            all = all && offered.contains(row->code + b);
            requested = requested && registers.RequestedRegisters[row->code + b];
        }
        // A second byte the unit does not offer leaves the gauge dark whatever is asked.
        if (all && !requested)
            left << gauge;
    }
    return left;
}

bool ReadChooseGauges(const QString &localIniPath)
{
    return ReadIniValue(QStringLiteral("Stream"), QStringLiteral("Choose"), localIniPath)
               .trimmed()
               .compare(QLatin1String("Gauges"), Qt::CaseInsensitive) == 0;
}

bool StreamRequest(AppContext &ctx, link::SerialLink &link)
{
    AppState &state = ctx.state;
    // Notifications go off before the framing state is reset, so no receive handler works on it
    // while the request is built.
    link.setReceiveThreshold(0);
    ResetToHunting(state.rx);
    state.rx.FrameLength = 0;
    state.rx.FrameByteCount = 0;
    state.rx.ExpectedLength = 0;
    std::fill_n(state.registers.RequestedRegisters.begin(), kScanRegisterCount, false);

    if (!link.isOpen() || !state.link.LinkActive)
        return false;

    QByteArray request;
    const bool gaugesOnly = state.registers.ChooseGauges;
    const std::array<bool, 36> forGauges =
        gaugesOnly ? GaugeRegisters(state.registers) : std::array<bool, 36>{};
    for (int reg = 0; reg < kScanRegisterCount; ++reg) {
        if (gaugesOnly ? !forGauges[reg] : !state.registers.AvailableRegisters[reg])
            continue;
        // The limit comes before the never-requested list, so such a register
        // past the limit is switched off as well.
        if (state.rx.ExpectedLength >= kMaxRequestedRegisters) {
            // With all 36 registers available, 0 to 20 without 0x0E and 0x10 fill the 19 places,
            // and 21 to 35 are switched off here. GaugeRegisters chooses at most 19, so a gauges
            // request never gets this far.
            state.registers.AvailableRegisters[reg] = false;
            continue;
        }
        if (!state.link.LinkActive)
            return false;
        if (IsNeverRequested(reg))
            continue;
        state.registers.RequestedRegisters[reg] = true;
        request += static_cast<char>(kRegisterCommand);
        request += static_cast<char>(reg);
        ++state.rx.ExpectedLength;
    }
    request += static_cast<char>(kEndOfRequest);

    const int pauseMs = DelayMs(state.params, 5);
    for (const char byte : request) {
        if (!link.sendByte(static_cast<quint8>(byte)))
            return false;
        ctx.clock->pause(pauseMs);
    }
    // Must come before the threshold is raised, or the answers to the request would reach the
    // receiver as if they were stream bytes.
    if (!link.discard())
        return false;
    link.setReceiveThreshold(1);
    return true;
}

} // namespace vortana::NISSANRequestReceive
