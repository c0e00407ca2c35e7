#pragma once

#include "ForwardingLink.h"

#include <QList>

#include <functional>

namespace vortana {
class Clock;
} // namespace vortana

namespace vortana::doctor {

// A channel that watches the traffic of the channel it wraps, for the link
// doctor's report: every byte sent, every byte that arrived and when, every byte
// thrown away unread. Calls go through unchanged (ForwardingLink), so the
// protocol code runs as it does behind the screens.
//
// Once interrupted() says so, every operation that talks to the unit fails at
// once: the handshake, the scan and the stream then end by their own failure
// paths within one call, and the doctor stops the unit through inner().
class ObservedLink final : public link::ForwardingLink
{
    Q_OBJECT
public:
    struct Event
    {
        qint64 atMs;
        QByteArray bytes;
    };
    // Bytes seen waiting for the first time.
    struct Arrival
    {
        qint64 atMs;
        int count;
        qsizetype afterSends; // how many sends had gone out before these bytes came
    };

    // Takes ownership of inner.
    ObservedLink(link::SerialLink *inner, const Clock &clock, std::function<bool()> interrupted,
                 QObject *parent = nullptr);

    bool open() override;
    void close() override;
    std::optional<int> waitingCount() override;
    bool discard() override;
    bool send(const QByteArray &bytes) override;
    std::optional<QByteArray> read() override;
    bool waitForBytes(int timeoutMs) override;

    // Looks for bytes that arrived since the last look, without taking them.
    void watch();

    // Off: bytes are still counted, but the lists below stop growing (a long stream).
    void setKeepLog(bool keep) { m_keepLog = keep; }

    const QList<Event> &sent() const { return m_sent; }
    const QList<Arrival> &arrivals() const { return m_arrivals; }
    const QList<Event> &reads() const { return m_reads; }
    qint64 bytesRead() const { return m_bytesRead; }
    quint8 lastByteRead() const { return m_lastByte; }
    // The last byte handed on to the unit; nothing before the first send.
    std::optional<quint8> lastByteSent() const { return m_lastSent; }
    qint64 bytesDiscarded() const { return m_bytesDiscarded; }

private:
    bool stopped() const { return m_interrupted && m_interrupted(); }
    void noteWaiting(int waiting);

    const Clock &m_clock;
    std::function<bool()> m_interrupted;
    QList<Event> m_sent;
    QList<Arrival> m_arrivals;
    QList<Event> m_reads;
    bool m_keepLog = true;
    int m_seenWaiting = 0;
    qint64 m_bytesRead = 0;
    quint8 m_lastByte = 0;
    qsizetype m_sendCount = 0;
    std::optional<quint8> m_lastSent;
    qint64 m_bytesDiscarded = 0;
};

} // namespace vortana::doctor
