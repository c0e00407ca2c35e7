#pragma once

#include "CaptureFormat.h"
#include "CapturedFrames.h"

#include <QList>

#include <optional>

namespace vortana::capture {

// A list that keeps its first few entries and counts the rest.
class BoundedRegisters
{
public:
    void append(quint8 r)
    {
        if (m_count++ < kMaxStreamRegisters)
            m_first.append(r);
    }
    qsizetype count() const { return m_count; }
    const QList<quint8> &list() const { return m_first; }

private:
    QList<quint8> m_first;
    qsizetype m_count = 0;
};

// The answers a unit gives to a stream request before its first frame, read two
// ways: as A5 and the register for each register, or as the register numbers alone.
class EchoReader
{
public:
    void add(quint8 b)
    {
        m_bare.append(b);
        m_bareSet.set(b);
        if (m_afterAck) {
            m_paired.append(b);
            m_pairedSet.set(b);
            m_afterAck = false;
        } else if (b == NISSANRequestReceive::kCommandAck) {
            m_afterAck = true;
        } else {
            m_pairsHold = false;
        }
    }
    const BoundedRegisters &echoes() const { return paired() ? m_paired : m_bare; }
    bool echoed(quint8 r) const { return paired() ? m_pairedSet.test(r) : m_bareSet.test(r); }

private:
    bool paired() const { return m_pairsHold && m_paired.count() > 0; }

    BoundedRegisters m_paired;
    BoundedRegisters m_bare;
    RegisterSet m_pairedSet;
    RegisterSet m_bareSet;
    bool m_afterAck = false;
    bool m_pairsHold = true;
};

// Cuts the unit's side of one stream into frames as its bytes come. The first frame
// is the first sync byte whose length byte fits a layout (the registers requested,
// or those of them the unit echoed: a unit leaves out what it does not offer) and
// whose frame the stream holds whole. Without a known request (a raw capture) the
// echoes are the layout. After the first frame, every sync byte followed by the same
// length begins a frame; a frame the stream ends in is left out.
class StreamCutter
{
public:
    StreamCutter(std::optional<QList<quint8>> requested, const RegisterSet &echoedBefore)
        : m_requested(std::move(requested)), m_echoedBefore(echoedBefore)
    {}

    void add(const TimedByte &b)
    {
        if (m_length < 0)
            search(b);
        else
            cut(b);
    }

    // The stream, when it held a whole first frame.
    std::optional<CapturedStream> finish();

private:
    QList<quint8> layoutFor(int length) const;
    void search(const TimedByte &b);
    void cut(const TimedByte &b);

    std::optional<QList<quint8>> m_requested;
    RegisterSet m_echoedBefore;
    EchoReader m_echoes;
    QList<TimedByte> m_held; // a sync byte and what came after it, until it is a frame
    QList<quint8> m_layout;
    int m_length = -1; // of the frames, once the first one is found
    CapturedStream m_stream;
    bool m_synced = false;
    qint64 m_frameUs = 0;
    int m_left = 0;
    QByteArray m_frame;
};

// Inline: every byte of a stream goes through it.
inline void StreamCutter::cut(const TimedByte &b)
{
    if (m_left > 0) {
        m_frame.append(static_cast<char>(b.value));
        if (--m_left == 0) {
            m_stream.frames.append(m_frameUs, m_frame);
            m_frame.clear();
        }
        return;
    }
    if (m_synced && b.value == m_length) {
        m_synced = false;
        m_left = m_length;
        return;
    }
    m_synced = b.value == NISSANRequestReceive::kSyncByte;
    m_frameUs = b.atUs;
}

} // namespace vortana::capture
