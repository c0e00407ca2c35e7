/*
 * Puts one recorded moment on the gauges, from either of two sources. A drive log row already
 * holds decoded text, which goes straight to each gauge's decoder row for display. A wire capture
 * is first flattened into parallel lists, and a frame is decoded only when it is shown, against
 * the registers its own stream asked for.
 */
#include "PlaybackSources.h"

#include "Capture.h"
#include "DriveLogReader.h"
#include "EngineGaugeTable.h"
#include "EngineGauges.h"
#include "FrameParser.h"
#include "ProcessPids.h"

namespace vortana::screens {

std::vector<double> DriveTimes(const drivelog::DriveRecord &record)
{
    return record.seconds;
}

void ShowDriveRow(const drivelog::DriveRecord &record, qsizetype row,
                  const decode::EngineGauges &gauges)
{
    if (row < 0 || row >= record.rowCount())
        return;
    for (int c = 0; c < record.columns.size(); ++c) {
        const int number = record.columns[c].gauge;
        const ProcessPids::DecoderRow *decoder = ProcessPids::DecoderOfGauge(number);
        GaugeState *gauge = gauges.gauge(number);
        if (!decoder || !gauge)
            continue;
        const QString text = record.text(row, c);
        if (text.isEmpty()) {
            gauge->setText(QStringLiteral("N/A"));
            // Gauge numbers count from one and the table from zero; the decoder lookup above has
            // already turned away numbers without a gauge.
            gauge->setValue(decode::kEngineGauges[number - 1].start);
        } else {
            ProcessPids::ShowReading(*decoder, gauges, text);
        }
    }
}

CaptureFrames FramesOfCapture(const capture::Capture &replay)
{
    CaptureFrames out;
    qint64 first = -1;
    for (const capture::CapturedStream &stream : replay.streams) {
        RegisterTables request;
        for (const quint8 reg : stream.registers) {
            // A register number beyond the table is left out rather than written past its end.
            if (reg < request.RequestedRegisters.size())
                request.RequestedRegisters[reg] = true;
        }
        // Added even for a stream without frames, so the last entry is the current stream's when
        // its frames take their index.
        out.requests.append(request);
        for (const capture::CapturedFrame &frame : stream.frames) {
            if (first < 0)
                first = frame.atUs;
            // Times only go forward, whatever a pasted capture says.
            const double at = double(frame.atUs - first) / 1e6;
            // Frames at 2.0, 2.5 and 2.4 s get the times 0, 0.5 and 0.5, which keeps the list
            // sorted for a binary search.
            out.times.push_back(out.times.empty() ? std::max(0.0, at)
                                                  : std::max(out.times.back(), at));
            out.frames.append(QString::fromLatin1(frame.data.toHex().toUpper()));
            out.stream.append(int(out.requests.size() - 1));
        }
    }
    return out;
}

void ShowCaptureFrame(const CaptureFrames &frames, qsizetype index, const UserChoices &units,
                      const decode::EngineGauges &gauges)
{
    if (index < 0 || index >= frames.frames.size())
        return;
    NISSANRequestReceive::DecodeFrame(frames.frames[index], frames.requests[frames.stream[index]],
                                      units, gauges, {});
}

} // namespace vortana::screens
