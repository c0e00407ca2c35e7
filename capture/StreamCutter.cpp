#include "StreamCutter.h"

#include <algorithm>

namespace vortana::capture {

using NISSANRequestReceive::kSyncByte;

std::optional<CapturedStream> StreamCutter::finish()
{
    // A first frame the stream ended in was no frame: its sync byte is taken as an
    // answer, and the bytes after it are looked at again.
    while (m_length < 0 && !m_held.isEmpty()) {
        m_echoes.add(kSyncByte);
        const QList<TimedByte> rest = m_held.mid(1);
        m_held.clear();
        m_layout.clear();
        for (const TimedByte &b : rest)
            search(b);
    }
    if (m_length < 0)
        return std::nullopt;
    return std::move(m_stream);
}

QList<quint8> StreamCutter::layoutFor(int length) const
{
    QList<quint8> layout;
    if (m_requested) {
        auto answered = [&](quint8 r) { return m_echoedBefore.test(r) || m_echoes.echoed(r); };
        if (length == m_requested->size())
            return *m_requested;
        if (length > 0 &&
            length == std::count_if(m_requested->begin(), m_requested->end(), answered)) {
            for (quint8 r : *m_requested) {
                if (answered(r))
                    layout.append(r);
            }
        }
    } else if (length == m_echoes.echoes().count() && length <= kMaxStreamRegisters) {
        layout = m_echoes.echoes().list();
    }
    return layout;
}

void StreamCutter::search(const TimedByte &b)
{
    if (m_held.isEmpty()) {
        if (b.value == kSyncByte)
            m_held.append(b);
        else
            m_echoes.add(b.value);
        return;
    }
    m_held.append(b);
    if (m_held.size() == 2) {
        m_layout = layoutFor(b.value);
        if (m_layout.isEmpty()) {
            // Not a frame: the sync byte was an answer, and the length byte may
            // begin the next frame.
            m_held.clear();
            m_echoes.add(kSyncByte);
            search(b);
            return;
        }
    }
    if (m_held.size() < 2 + m_layout.size())
        return;
    m_length = int(m_layout.size());
    m_stream.registers = m_layout;
    QByteArray data;
    for (qsizetype i = 2; i < m_held.size(); ++i)
        data.append(static_cast<char>(m_held[i].value));
    m_stream.frames.append(m_held.first().atUs, data);
    m_held.clear();
}

} // namespace vortana::capture
