#pragma once

#include "SerialLink.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTimer>

#include <functional>

namespace vortana::link {

// The real channel: a QSerialPort at 9600 8N1 without flow control.
//
// The port's read buffer is the channel's own: every time the driver has
// bytes the event loop takes all of them in one read, and the receive
// notifications for them are raised from that buffer, one per byte read, in
// a loop that needs no further system call. A caller that polls (receive
// threshold 0, as the blocking handshake and scan do) has no event loop
// running, so there the waiting count and a read first take what the driver
// holds.
//
// While notifications are on and its buffer is empty, the channel asks the
// terminal driver to wake the event loop only once the bytes wanted have come
// (the line discipline's minimum read count), so a streamed frame is one
// wake-up. Any wait or poll of the channel's own goes back to waking at every
// byte first, and so does a line that stays short of the count for longer
// than the bytes take at 9600 baud plus kGatherSlackMs.
//
// Bytes cannot come faster than 9600 baud carries them, and the driver wakes
// a waiting loop at each one even while it gathers. So while more than
// kPauseMarginBytes are still missing, the read notification is paused until
// that margin before they can all be there, counted from the moment the
// driver was last emptied (the wake-up that brought the frame's last byte).
// A peer that outruns the line (a program on a pseudo-terminal writing a frame
// at once) is caught at the end of a pause: every byte wanted is there, more
// than the line could have carried since the driver was emptied plus
// kFasterSlackBytes. A pause that ends late because the program itself was
// held up (a disk write, a busy computer) finds no more than the line carried
// meanwhile and is no such peer. A caught peer is not paused for kPausesOffMs;
// then the check is armed again, so a peer fast for a moment gets its pauses
// back.
class QtSerialLink final : public SerialLink
{
    Q_OBJECT
public:
    using DeviceResolver = std::function<QString(int port)>;

    explicit QtSerialLink(DeviceResolver resolver, QObject *parent = nullptr);
    ~QtSerialLink() override;

    bool setPortNumber(int port) override;
    int portNumber() const override { return m_port; }
    bool open() override;
    std::optional<PortProblem> openProblem() const override { return m_openProblem; }
    void close() override;
    bool isOpen() const override { return m_serial.isOpen(); }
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
    void setBytesWanted(int count) override;

    static constexpr int kReceiveBufferSize = 1024;
    static constexpr int kSendBufferSize = 512;

    // Notifications raised in one go before the rest is left to the event loop.
    static constexpr int kNotificationsPerTurn = 64;

    // The most bytes the driver is asked to gather (its count is one byte).
    static constexpr int kMostBytesGathered = 255;
    static constexpr int kGatherSlackMs = 20;
    // The driver's count as set now: 1 wakes at every byte.
    int bytesGathered() const { return m_gathering; }
    static constexpr int kPauseMarginBytes = 5;
    static constexpr int kFasterSlackBytes = 1;
    static constexpr int kPausesOffMs = 3000;
    // Pauses are made now (no peer faster than the line seen lately).
    bool pausesWhileBytesCannotCome() const;

private:
    void pullFromDevice();
    bool polling() const { return m_threshold != 1; }
    bool notificationDue() const;
    void bytesArrived();
    void scheduleNotification();
    void deliverNotifications();
    void onError(QSerialPort::SerialPortError error);
    bool lineHungUp() const;
    // Back to the state of a port just opened: waking at every byte.
    void forgetLine();
    void gather(int count);
    void pauseFor(int count);
    void endPause();
    QSocketNotifier *readNotifier();
    int bytesInDriver() const;
    void drained() { m_drainedNs = m_clock.nsecsElapsed(); }
    // Whole bytes 9600 baud 8N1 carries from the last emptying of the driver to now.
    qint64 bytesCarriedSinceDrained() const;
    void pauseTimedOut();

    DeviceResolver m_resolver;
    QSerialPort m_serial;
    int m_port = 1;
    int m_readLength = 0;
    int m_threshold = 0;
    int m_eventCode = 0;
    bool m_notificationPending = false; // one queued delivery at a time
    bool m_delivering = false;          // inside deliverNotifications()
    bool m_pulling = false;             // inside pullFromDevice()
    quint64 m_taken = 0;                // bytes read or discarded, ever
    int m_wanted = 1;                   // as the receiver last said
    int m_gathering = 1;                // the driver's minimum read count
    QTimer m_gatherLimit;               // a line short of the count is heard anyway
    QTimer m_pause;                     // ends a paused read notification
    int m_pausedFor = 0;                // the bytes wanted by the pause under way; 0: none
    QElapsedTimer m_clock;              // monotonic, from the channel's making
    qint64 m_drainedNs = 0;             // the driver last emptied into the buffer
    qint64 m_pausesOffUntilNs = -1;     // a faster peer caught: no pauses before then
    QPointer<QSocketNotifier> m_readNotifier;
    std::optional<PortProblem> m_openProblem;
};

} // namespace vortana::link
