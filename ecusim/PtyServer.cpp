#include "PtyServer.h"

#include <QMutexLocker>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace vortana::ecusim {

namespace {

constexpr int kDrainPollMs = 20;
constexpr int kDrainLimitMs = 1000;

void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool setFlags(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 &&
           ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

} // namespace

// Bytes due within writeBatchMs go out in one write, so a stream costs about two
// hundred wake-ups a second rather than a thousand; a batch of 0 writes each byte
// on its own, as a real line hands them over.
PtyServer::PtyServer(const EcuOptions &options, QObject *parent)
    : QObject(parent), m_model(options), m_writeBatchMs(options.writeBatchMs)
{}

PtyServer::PtyServer(EcuModel model, QObject *parent)
    : QObject(parent), m_model(std::move(model)), m_writeBatchMs(m_model.options().writeBatchMs)
{}

PtyServer::~PtyServer()
{
    close();
}

bool PtyServer::open(QString *error)
{
    if (isOpen())
        return true;
    termios tio{};
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    ::cfsetispeed(&tio, B9600);
    ::cfsetospeed(&tio, B9600);
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, &tio, nullptr) != 0) {
        if (error)
            *error =
                QStringLiteral("openpty: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        m_master = m_slave = -1;
        return false;
    }
    if (!setFlags(m_master) || ::fcntl(m_slave, F_SETFD, FD_CLOEXEC) != 0) {
        if (error)
            *error = QStringLiteral("fcntl: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        closeFd(m_master);
        closeFd(m_slave);
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    return true;
}

void PtyServer::serve()
{
    if (!isOpen() || m_notifier)
        return;
    m_clock.start();
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PtyServer::readMaster);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &PtyServer::pump);
}

bool PtyServer::start(QString *error)
{
    if (!open(error))
        return false;
    serve();
    return true;
}

void PtyServer::close()
{
    // close() may run inside the timer's or the notifier's own signal: retire them later.
    if (m_notifier) {
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    closeFd(m_master);
    closeFd(m_slave);
}

QByteArray PtyServer::received() const
{
    QMutexLocker lock(&m_logMutex);
    return m_received;
}

void PtyServer::readMaster()
{
    QByteArray bytes;
    char buffer[1024];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            // Cannot happen while the server holds its own slave descriptor; stop
            // listening rather than spin on a dead descriptor.
            m_notifier->setEnabled(false);
        }
        break;
    }
    if (bytes.isEmpty())
        return;
    {
        QMutexLocker lock(&m_logMutex);
        m_received.append(bytes);
    }
    m_model.receive(QByteArrayView(bytes), nowMs());
    emit bytesReceived(bytes);
    pump();
}

void PtyServer::hangUpWhenDrained()
{
    // Closing the master throws away what the client has not read yet; a unit that
    // drops the line has still sent those bytes, so wait for them to be taken. The
    // kernel hands written bytes to the slave a moment later, hence the first wait.
    if (!m_drainClock.isValid()) {
        m_drainClock.start();
        m_timer->start(kDrainPollMs);
        return;
    }
    int waiting = 0;
    if (::ioctl(m_slave, FIONREAD, &waiting) == 0 && waiting > 0 &&
        m_drainClock.elapsed() < kDrainLimitMs) {
        m_timer->start(kDrainPollMs);
        return;
    }
    m_hungUp = true;
    close();
    emit hungUp();
}

void PtyServer::pump()
{
    if (!isOpen())
        return;
    const qint64 now = nowMs();
    const QByteArray due = m_model.takeDue(now);
    if (!due.isEmpty()) {
        // With nobody reading the slave the pty fills up; a real line loses those
        // bytes too, so what does not fit is dropped.
        const qsizetype chunk = m_writeBatchMs > 0 ? due.size() : 1;
        qsizetype written = 0;
        while (written < due.size()) {
            const ssize_t n =
                ::write(m_master, due.constData() + written, std::min(chunk, due.size() - written));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            written += n;
            m_writes.fetch_add(1);
            m_writtenBytes.fetch_add(n);
        }
        emit bytesSent(due);
    }
    if (m_model.hasHungUp()) {
        hangUpWhenDrained();
        return;
    }
    if (const std::optional<qint64> next = m_model.nextDueMs()) {
        qint64 wait = std::max<qint64>(*next - now, 0);
        if (!due.isEmpty())
            wait = std::max<qint64>(wait, m_writeBatchMs);
        m_timer->start(static_cast<int>(std::min<qint64>(wait, 60'000)));
    } else {
        m_timer->stop();
    }
}

} // namespace vortana::ecusim
