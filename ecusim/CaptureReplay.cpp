#include "CaptureReplay.h"

namespace vortana::ecusim {

CaptureReplay::CaptureReplay(const Capture &capture, const ReplayOptions &options)
    : m_options(options)
{
    for (const CapturedStream &stream : capture.streams) {
        const int layout = static_cast<int>(m_layouts.size());
        m_layouts.append(stream.registers);
        for (qsizetype i = 0; i < stream.frames.size(); ++i) {
            const qint64 gap =
                i == 0 ? 0 : std::max<qint64>(stream.frames[i].atUs - stream.frames[i - 1].atUs, 0);
            m_frames.append({gap, layout, stream.frames[i].data});
        }
    }
}

std::optional<qint64> CaptureReplay::gapBeforeNextUs()
{
    if (m_next >= m_frames.size()) {
        if (!m_options.loop || m_frames.isEmpty())
            return std::nullopt;
        // Every lap plays the same: nothing carries over from the end of the last one.
        m_next = 0;
        m_latest.fill(0);
        return 0;
    }
    return m_options.lineRate ? 0 : m_frames[m_next].gapUs;
}

QByteArray CaptureReplay::takeFrame(const QList<quint8> &registers)
{
    if (m_next < m_frames.size()) {
        const Frame &frame = m_frames[m_next++];
        const QList<quint8> &layout = m_layouts[frame.layout];
        for (qsizetype k = 0; k < layout.size() && k < frame.data.size(); ++k)
            m_latest[layout[k]] = static_cast<quint8>(frame.data[k]);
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
    if (options.wakeBytes)
        base.wakeBytes = *options.wakeBytes;
    else if (capture.wakeBytes)
        base.wakeBytes = *capture.wakeBytes;
    return EcuModel(base, std::make_unique<CaptureReplay>(capture, options));
}

} // namespace vortana::ecusim
