#include "QtSerialLink.h"

#include <QDeadlineTimer>
#include <QMetaObject>

#ifdef Q_OS_UNIX
#include <poll.h>
#endif

namespace vortana {

namespace {
// Line events other than data, numbered the way the program's callers know them.
constexpr int kEventError = 1001;
} // namespace

QtSerialLink::QtSerialLink(DeviceResolver resolver, QObject *parent)
    : SerialLink(parent), m_resolver(std::move(resolver))
{
    connect(&m_serial, &QSerialPort::readyRead, this, &QtSerialLink::scheduleNotification);
    connect(&m_serial, &QSerialPort::errorOccurred, this, &QtSerialLink::onError);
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
    const QString device = m_resolver ? m_resolver(m_port) : QString();
    if (device.isEmpty())
        return false;
    m_serial.setPortName(device);
    m_serial.setReadBufferSize(kReceiveBufferSize);
    if (!m_serial.open(QIODevice::ReadWrite))
        return false;
    const bool configured =
        m_serial.setBaudRate(QSerialPort::Baud9600) && m_serial.setDataBits(QSerialPort::Data8) &&
        m_serial.setParity(QSerialPort::NoParity) && m_serial.setStopBits(QSerialPort::OneStop) &&
        m_serial.setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        m_serial.close();
        return false;
    }
    m_serial.clear(QSerialPort::AllDirections);
    return true;
}

void QtSerialLink::close()
{
    if (m_serial.isOpen())
        m_serial.close();
    m_notificationPending = false;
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
    if (m_serial.isOpen())
        m_serial.waitForReadyRead(0);
}

std::optional<int> QtSerialLink::waitingCount()
{
    if (!m_serial.isOpen())
        return std::nullopt;
    pullFromDevice();
    return static_cast<int>(m_serial.bytesAvailable());
}

bool QtSerialLink::discard()
{
    if (!m_serial.isOpen())
        return false;
    pullFromDevice();
    m_serial.readAll();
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
    if (m_serial.bytesAvailable() == 0)
        pullFromDevice();
    QByteArray bytes = m_readLength == 1 ? m_serial.read(1) : m_serial.readAll();
    scheduleNotification();
    return bytes;
}

bool QtSerialLink::waitForBytes(int timeoutMs)
{
    if (!m_serial.isOpen())
        return false;
    if (m_serial.bytesAvailable() > 0)
        return true;
    m_serial.waitForReadyRead(qMax(0, timeoutMs));
    return m_serial.bytesAvailable() > 0;
}

void QtSerialLink::scheduleNotification()
{
    if (m_notificationPending || m_threshold != 1 || !m_serial.isOpen() ||
        m_serial.bytesAvailable() == 0)
        return;
    m_notificationPending = true;
    QMetaObject::invokeMethod(this, &QtSerialLink::deliverNotification, Qt::QueuedConnection);
}

void QtSerialLink::deliverNotification()
{
    m_notificationPending = false;
    if (m_threshold != 1 || !m_serial.isOpen() || m_serial.bytesAvailable() == 0)
        return;
    m_eventCode = kDataReceived;
    emit receiveNotification();
    // A handler that read nothing (or one byte of many) is told again.
    scheduleNotification();
}

bool QtSerialLink::lineHungUp() const
{
#ifdef Q_OS_UNIX
    // A read may fail for a moment (nothing there after all); only a hang-up
    // of the line is final.
    pollfd p{static_cast<int>(m_serial.handle()), POLLIN, 0};
    return m_serial.isOpen() && ::poll(&p, 1, 0) > 0 &&
           (p.revents & (POLLHUP | POLLERR | POLLNVAL));
#else
    return false;
#endif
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

} // namespace vortana
