#pragma once

#include "FakeClock.h"
#include "SerialLink.h"

#include <QList>

#include <deque>
#include <functional>

namespace vortana::test {

// The in-memory channel of the tests, fuzz targets and benchmarks, in one of
// two modes.
//
// Scripted (the default): bytes the unit sends arrive at a time on the fake
// clock; a responder sees every sent chunk and may schedule answers; receive
// notifications come through the event loop as the real channel raises them.
//
// Memory stream (playFromMemory): the line holds a stream of bytes from memory
// and reads take from it in place, so a benchmark or fuzz target can drive the
// receive handler itself; no clock and no notification of its own.
//
// Faults (open refused, send refused, the port vanishing and coming back, line
// events) are set by the test in either mode.
class FakeSerialLink final : public link::SerialLink
{
    Q_OBJECT
public:
    struct Arrival
    {
        qint64 atMs;
        QByteArray bytes;
    };
    using Responder = std::function<void(FakeSerialLink &, const QByteArray &sent)>;

    explicit FakeSerialLink(FakeClock *clock = nullptr, QObject *parent = nullptr);

    bool setPortNumber(int port) override;
    int portNumber() const override { return m_port; }
    bool open() override;
    void close() override;
    bool isOpen() const override { return m_open; }
    void setReadLength(int length) override { m_readLength = length; }
    int readLength() const override { return m_readLength; }
    void setReceiveThreshold(int threshold) override;
    int receiveThreshold() const override { return m_threshold; }
    std::optional<int> waitingCount() override;
    bool discard() override;
    bool send(const QByteArray &bytes) override;
    std::optional<QByteArray> read() override;
    int eventCode() const override { return m_eventCode; }
    bool waitForBytes(int timeoutMs) override;

    // Test controls.
    void feed(const QByteArray &bytes);                // arrives now
    void feedAt(qint64 atMs, const QByteArray &bytes); // arrives at that time
    void feedAfter(qint64 delayMs, const QByteArray &bytes);
    void setResponder(Responder responder) { m_responder = std::move(responder); }
    void setOpenResult(bool ok) { m_openResult = ok; }
    void failSendsAfter(int sends) { m_sendsLeft = sends; } // -1: never fail
    // The cable pulled: the port closes and bytes waiting in the driver are lost
    // (a memory stream stays on the line). Back in: the port is as it was before.
    void vanish();
    void reappear();
    bool vanished() const { return m_vanished; }
    void setEventCode(int code) { m_eventCode = code; } // the next read sees this kind
    void notifyNow();                                   // deliver one notification
    void notifyEvent(int code);                         // a line event other than data received

    // Memory-stream mode: opens the channel with these bytes on the line, read
    // one at a time (read length 1) as the data menu leaves the channel. At most
    // maxWaiting of them report as waiting: at the line's pace only a few wait
    // between two notifications. feed() then appends to the stream.
    void playFromMemory(const QByteArray &bytes, qsizetype maxWaiting = 8);
    void rewindStream() { m_streamAt = 0; }
    const QByteArray &stream() const { return m_stream; }
    qsizetype streamPosition() const { return m_streamAt; }
    bool streamDrained() const { return m_streamAt >= m_stream.size(); }

    QByteArray written() const { return m_written; }
    QList<QByteArray> sends() const { return m_sends; }
    qsizetype waitingBytes() const { return m_waiting.size(); }
    int openCount() const { return m_openCount; }
    int notificationsDelivered() const { return m_delivered; }

private:
    void deliverDue();
    void scheduleNotification();
    void deliverNotification();
    qint64 now() const { return m_clock ? m_clock->nowMs() : 0; }

    qsizetype streamLeft() const { return m_stream.size() - m_streamAt; }

    FakeClock *m_clock = nullptr;
    Responder m_responder;
    std::deque<Arrival> m_arrivals;
    QByteArray m_waiting;
    QByteArray m_written;
    QList<QByteArray> m_sends;
    QByteArray m_stream; // memory-stream mode: the line's bytes, read from m_streamAt
    qsizetype m_streamAt = 0;
    qsizetype m_maxWaiting = 0;
    int m_port = 1;
    int m_readLength = 0;
    int m_threshold = 0;
    int m_eventCode = 0;
    int m_sendsLeft = -1;
    int m_openCount = 0;
    int m_delivered = 0;
    bool m_open = false;
    bool m_openResult = true;
    bool m_vanished = false;
    bool m_openBeforeVanishing = false;
    bool m_memory = false;
    bool m_notificationPending = false;
};

} // namespace vortana::test
