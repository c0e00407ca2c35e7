#include "QtSerialLink.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <array>

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace vortana::link {

namespace {
// Line events other than data, numbered the way the program's callers know them.
constexpr int kEventError = 1001;

constexpr int kBytesPerSecond = 960; // 9600 baud 8N1: ten bits a byte

// Whole milliseconds `bytes` take at 9600 baud 8N1, rounded down.
int lineMs(int bytes)
{
    return bytes * 1000 / kBytesPerSecond;
}

// Every byte value as a one-byte array, made once: the stream is read a byte
// at a time, and a shared array is handed out without a buffer of its own.
const QByteArray &oneByte(char byte)
{
    static const std::array<QByteArray, 256> all = [] {
        std::array<QByteArray, 256> arrays;
        for (int value = 0; value < 256; ++value)
            arrays[value] = QByteArray(1, static_cast<char>(value));
        return arrays;
    }();
    return all[static_cast<quint8>(byte)];
}
} // namespace

QtSerialLink::QtSerialLink(DeviceResolver resolver, QObject *parent)
    : SerialLink(parent), m_resolver(std::move(resolver))
{
    connect(&m_serial, &QSerialPort::readyRead, this, &QtSerialLink::bytesArrived);
    connect(&m_serial, &QSerialPort::errorOccurred, this, &QtSerialLink::onError);
    m_gatherLimit.setSingleShot(true);
    connect(&m_gatherLimit, &QTimer::timeout, this, [this] { gather(1); });
    m_pause.setSingleShot(true);
    m_pause.setTimerType(Qt::PreciseTimer);
    connect(&m_pause, &QTimer::timeout, this, &QtSerialLink::pauseTimedOut);
    m_clock.start();
}

qint64 QtSerialLink::bytesCarriedSinceDrained() const
{
    return (m_clock.nsecsElapsed() - m_drainedNs) * kBytesPerSecond / 1'000'000'000;
}

bool QtSerialLink::pausesWhileBytesCannotCome() const
{
    return m_pausesOffUntilNs < 0 || m_clock.nsecsElapsed() >= m_pausesOffUntilNs;
}

void QtSerialLink::pauseTimedOut()
{
    // Everything wanted is there already, and sooner than the line could
    // bring it: the peer is faster than the line, and pauses would only hold
    // its frames back.
    const int waiting = bytesInDriver();
    if (waiting >= m_pausedFor && waiting > bytesCarriedSinceDrained() + kFasterSlackBytes)
        m_pausesOffUntilNs = m_clock.nsecsElapsed() + qint64(kPausesOffMs) * 1'000'000;
    endPause();
}

QtSerialLink::~QtSerialLink()
{
    close();
}

bool QtSerialLink::setPortNumber(int port)
{
    if (m_serial.isOpen() || port < 1 || port > 4)
        return false;
    m_port = port;
    return true;
}

bool QtSerialLink::open()
{
    if (m_serial.isOpen())
        return false;
    m_openProblem.reset();
    const QString device = m_resolver ? m_resolver(m_port) : QString();
    // The toolkit says "permission error" for a busy port too, and nothing
    // about a missing group, so the device is looked at while the failure is fresh.
    const auto failed = [this, &device] {
        m_openProblem = DescribePortProblem(device);
        return false;
    };
    if (device.isEmpty())
        return failed();
    m_serial.setPortName(device);
    m_serial.setReadBufferSize(kReceiveBufferSize);
    if (!m_serial.open(QIODevice::ReadWrite))
        return failed();
    const bool configured =
        m_serial.setBaudRate(QSerialPort::Baud9600) && m_serial.setDataBits(QSerialPort::Data8) &&
        m_serial.setParity(QSerialPort::NoParity) && m_serial.setStopBits(QSerialPort::OneStop) &&
        m_serial.setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        const QString why = m_serial.errorString();
        m_serial.close();
        m_openProblem = PortProblem{
            PortProblem::Kind::Other, device,
            QStringLiteral("%1 opened but would not take 9600 8N1: %2").arg(device, why)};
        return false;
    }
    m_serial.clear(QSerialPort::AllDirections);
    forgetLine(); // the port was opened waking at every byte
    return true;
}

void QtSerialLink::close()
{
    if (m_serial.isOpen())
        m_serial.close();
    m_notificationPending = false;
    forgetLine();
}

void QtSerialLink::forgetLine()
{
    m_gathering = 1;
    m_gatherLimit.stop();
    m_pause.stop();
    m_pausedFor = 0;
    m_pausesOffUntilNs = -1;
    m_readNotifier.clear();
}

void QtSerialLink::setBytesWanted(int count)
{
    m_wanted = std::clamp(count, 1, kMostBytesGathered);
}

void QtSerialLink::gather(int count)
{
    if (count > 1) {
        // Every frame restarts the limit; it runs out only on a line gone short.
        m_gatherLimit.start(lineMs(count) + 1 + kGatherSlackMs);
    } else {
        m_gatherLimit.stop();
    }
    pauseFor(count);
    if (count == m_gathering)
        return;
    // Non-blocking reads ignore the count; it only decides when the
    // descriptor polls readable. A driver that refuses keeps waking per byte.
    const int fd = static_cast<int>(m_serial.handle());
    termios tio{};
    if (!m_serial.isOpen() || fd < 0 || ::tcgetattr(fd, &tio) != 0)
        return;
    tio.c_cc[VMIN] = static_cast<cc_t>(count > 1 ? count : 0);
    tio.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &tio) != 0)
        return;
    m_gathering = count;
}

QSocketNotifier *QtSerialLink::readNotifier()
{
    // QSerialPort reads through a socket notifier of its own, a child of it.
    if (!m_readNotifier && m_serial.isOpen()) {
        const auto fd = m_serial.handle();
        for (QSocketNotifier *n :
             m_serial.findChildren<QSocketNotifier *>(Qt::FindDirectChildrenOnly)) {
            if (n->type() == QSocketNotifier::Read && n->socket() == fd)
                m_readNotifier = n;
        }
    }
    return m_readNotifier;
}

int QtSerialLink::bytesInDriver() const
{
    int waiting = 0;
    if (m_serial.isOpen() && ::ioctl(static_cast<int>(m_serial.handle()), FIONREAD, &waiting) != 0)
        waiting = 0;
    return waiting;
}

void QtSerialLink::pauseFor(int count)
{
    endPause();
    if (count <= 1 || !pausesWhileBytesCannotCome())
        return;
    // The bytes in the driver came after it was last emptied; the rest of
    // the count cannot all be there before the line has carried the count.
    const qint64 sinceDrainedMs = (m_clock.nsecsElapsed() - m_drainedNs) / 1'000'000;
    const qint64 ms = lineMs(count - kPauseMarginBytes) - sinceDrainedMs;
    QSocketNotifier *notifier = ms >= 2 ? readNotifier() : nullptr;
    if (!notifier || !notifier->isEnabled())
        return;
    notifier->setEnabled(false);
    m_pausedFor = count;
    m_pause.start(int(ms));
}

void QtSerialLink::endPause()
{
    if (m_pausedFor == 0)
        return;
    m_pause.stop();
    m_pausedFor = 0;
    if (QSocketNotifier *notifier = readNotifier())
        notifier->setEnabled(true);
}

void QtSerialLink::setReceiveThreshold(int threshold)
{
    m_threshold = threshold;
    scheduleNotification();
}

void QtSerialLink::pullFromDevice()
{
    // Bytes reach QSerialPort's buffer only from the event loop or a wait; the
    // handshake polls without running events, so take what the driver holds.
    if (!m_serial.isOpen())
        return;
    gather(1);
    const bool outer = !m_pulling;
    m_pulling = true;
    m_serial.waitForReadyRead(0);
    drained();
    if (outer)
        m_pulling = false;
}

std::optional<int> QtSerialLink::waitingCount()
{
    if (!m_serial.isOpen())
        return std::nullopt;
    // With notifications on, the event loop has already taken every byte the
    // driver had when the notification was raised.
    if (polling())
        pullFromDevice();
    return static_cast<int>(m_serial.bytesAvailable());
}

bool QtSerialLink::discard()
{
    if (!m_serial.isOpen())
        return false;
    pullFromDevice();
    m_taken += quint64(m_serial.readAll().size());
    return m_serial.clear(QSerialPort::Input);
}

bool QtSerialLink::send(const QByteArray &bytes)
{
    if (!m_serial.isOpen())
        return false;
    if (m_serial.write(bytes) != bytes.size())
        return false;
    // Hand the bytes to the driver now: the caller may block without events.
    QDeadlineTimer deadline(1000);
    while (m_serial.bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!m_serial.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
            break;
    }
    return m_serial.bytesToWrite() == 0;
}

std::optional<QByteArray> QtSerialLink::read()
{
    if (!m_serial.isOpen())
        return std::nullopt;
    // A read of every waiting byte takes the driver's too when polling.
    if (m_serial.bytesAvailable() == 0 || (polling() && m_readLength != 1))
        pullFromDevice();
    QByteArray bytes;
    if (m_readLength != 1) {
        bytes = m_serial.readAll();
    } else if (char byte = 0; m_serial.getChar(&byte)) {
        bytes = oneByte(byte);
    }
    m_taken += quint64(bytes.size());
    scheduleNotification();
    return bytes;
}

bool QtSerialLink::waitForBytes(int timeoutMs)
{
    if (!m_serial.isOpen())
        return false;
    if (m_serial.bytesAvailable() > 0)
        return true;
    gather(1);
    m_serial.waitForReadyRead(qMax(0, timeoutMs));
    return m_serial.bytesAvailable() > 0;
}

bool QtSerialLink::notificationDue() const
{
    return m_threshold == 1 && m_serial.isOpen() && m_serial.bytesAvailable() > 0;
}

void QtSerialLink::bytesArrived()
{
    // Straight from the event loop's read: raise the notifications now rather
    // than through a queued event, which costs a wake-up of the loop per byte.
    // Bytes that a wait or a handler's own event processing brought in are
    // served by the delivery already under way, or through the queue.
    drained();
    if (m_pulling || m_delivering || m_notificationPending)
        scheduleNotification();
    else
        deliverNotifications();
}

void QtSerialLink::scheduleNotification()
{
    if (m_notificationPending || m_delivering || !notificationDue())
        return;
    m_notificationPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_notificationPending = false;
            deliverNotifications();
        },
        Qt::QueuedConnection);
}

void QtSerialLink::deliverNotifications()
{
    if (m_delivering)
        return;
    // One notification per byte while the handlers take them; a handler that
    // takes nothing is told again through the event loop, not in a busy loop
    // here, and a long backlog lets other events in every so many bytes.
    QPointer<QtSerialLink> alive(this);
    struct Delivering
    {
        QPointer<QtSerialLink> &link;
        explicit Delivering(QPointer<QtSerialLink> &l) : link(l) { link->m_delivering = true; }
        ~Delivering()
        {
            if (link)
                link->m_delivering = false;
        }
    };
    {
        Delivering inside(alive);
        for (int turn = 0; turn < kNotificationsPerTurn && notificationDue(); ++turn) {
            const quint64 taken = m_taken;
            m_eventCode = kDataReceived;
            emit receiveNotification();
            if (!alive)
                return;
            if (m_taken == taken)
                break;
        }
    }
    // Everything the driver had is served: until the receiver can use more,
    // let the driver gather what it wants.
    if (m_threshold == 1 && m_serial.isOpen() && m_serial.bytesAvailable() == 0)
        gather(m_wanted);
    scheduleNotification();
}

bool QtSerialLink::lineHungUp() const
{
    // A read may fail for a moment (nothing there after all); only a hang-up
    // of the line is final.
    pollfd p{static_cast<int>(m_serial.handle()), POLLIN, 0};
    return m_serial.isOpen() && ::poll(&p, 1, 0) > 0 &&
           (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

void QtSerialLink::onError(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError)
        return;
    m_eventCode = kEventError;
    // A vanished device (cable pulled, a USB adapter gone, a terminal hung up:
    // reads then fail for good) leaves the port unusable. Close it so isOpen()
    // tells the truth, every later operation fails cleanly, and the driver's
    // endless read errors do not keep the event loop spinning.
    const bool lineGone =
        error == QSerialPort::ResourceError || (error == QSerialPort::ReadError && lineHungUp());
    if (lineGone && m_serial.isOpen())
        m_serial.close();
}

} // namespace vortana::link
