#pragma once

#include "FakeClock.h"
#include "SerialLink.h"

#include <QList>

#include <deque>
#include <functional>

namespace vortana::test {

// A scripted channel. Bytes the unit sends arrive at a time on the fake clock;
// a responder sees every sent chunk and may schedule answers. Faults (open
// refused, send refused, the port vanishing) are set by the test.
class FakeSerialLink final : public SerialLink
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
    void vanish();                                          // the cable is pulled
    void notifyNow();                                       // deliver one notification
    void notifyEvent(int code);                             // a line event other than data received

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

    FakeClock *m_clock = nullptr;
    Responder m_responder;
    std::deque<Arrival> m_arrivals;
    QByteArray m_waiting;
    QByteArray m_written;
    QList<QByteArray> m_sends;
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
    bool m_notificationPending = false;
};

} // namespace vortana::test
