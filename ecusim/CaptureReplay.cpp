#include "CaptureReplay.h"

namespace vortana::ecusim {

CaptureReplay::CaptureReplay(const Capture &capture, const ReplayOptions &options)
    : m_options(options)
{
    for (const CapturedStream &stream : capture.streams) {
        if (!stream.frames.isEmpty())
            m_streams.append(stream);
    }
}

std::optional<qint64> CaptureReplay::gapBeforeNextUs()
{
    if (atEnd()) {
        if (!m_options.loop || m_streams.isEmpty())
            return std::nullopt;
        // Every lap plays the same: nothing carries over from the end of the last one.
        m_stream = 0;
        m_frame = 0;
        m_latest.fill(0);
        return 0;
    }
    if (m_options.lineRate || m_frame == 0)
        return 0;
    const CapturedFrames &frames = m_streams[m_stream].frames;
    return std::max<qint64>(frames.atUs(m_frame) - frames.atUs(m_frame - 1), 0);
}

QByteArray CaptureReplay::takeFrame(const QList<quint8> &registers)
{
    if (!atEnd()) {
        const CapturedStream &stream = m_streams[m_stream];
        const QByteArrayView data = stream.frames.data(m_frame);
        for (qsizetype k = 0; k < stream.registers.size() && k < data.size(); ++k)
            m_latest[stream.registers[k]] = static_cast<quint8>(data[k]);
        if (++m_frame == stream.frames.size()) {
            ++m_stream;
            m_frame = 0;
        }
    }
    QByteArray data;
    data.reserve(registers.size());
    for (quint8 r : registers)
        data.append(static_cast<char>(m_latest[r]));
    return data;
}

EcuModel replayModel(const Capture &capture, const ReplayOptions &options, EcuOptions base)
{
    base.offered = capture.offered;
    // A capture that never asked for the codes tells nothing of them: such a
    // unit offers none rather than invent a clean record.
    base.offersCodes = capture.codes.has_value();
    base.codes = capture.codes.value_or(noFaultsStored());
    base.identity = capture.identity.value_or(QByteArray());
    if (options.wakeBytes)
        base.wakeBytes = *options.wakeBytes;
    else if (capture.wakeBytes)
        base.wakeBytes = *capture.wakeBytes;
    return EcuModel(base, std::make_unique<CaptureReplay>(capture, options));
}

} // namespace vortana::ecusim
