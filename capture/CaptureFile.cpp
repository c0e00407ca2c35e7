#include "CaptureFile.h"

#include "Clock.h"

#include <QDateTime>
#include <QTimer>
#include <QtDebug>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vortana::capture {

namespace {
constexpr char kHexDigits[] = "0123456789ABCDEF";
} // namespace

CaptureFile::CaptureFile(const Clock &clock, QObject *parent) : QObject(parent), m_clock(clock)
{
    m_timer = new QTimer(this);
    m_timer->setInterval(kTimerMs);
    connect(m_timer, &QTimer::timeout, this, &CaptureFile::poll);
}

CaptureFile::~CaptureFile()
{
    close();
}

bool CaptureFile::open(const QString &path, QString *error)
{
    close();
    m_path = path;
    m_file.setFileName(path);
    auto refuse = [&](const QString &why) {
        // Nothing of this run is ever written.
        m_failed = true;
        m_error = why;
        if (error)
            *error = why;
        return false;
    };
    // Unbuffered: each whole line goes to the system in one write, so a program that
    // is killed leaves whole lines behind.
    constexpr QIODevice::OpenMode kMode = QIODevice::WriteOnly | QIODevice::Unbuffered;
    // Only a regular file is emptied and written: a pipe nobody reads is refused
    // rather than waited on in the open, and a device is left alone.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return refuse(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse(QStringLiteral("not a regular file"));
    }
    if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return refuse(why);
    }
    if (!m_file.open(fd, kMode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(m_file.errorString());
    }
    m_failed = false;
    m_error.clear();
    m_line.clear();
    m_startMs = m_clock.nowMs();
    m_lastSyncMs = m_startMs;
    const QString started =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    writeText("# vortana wire capture, started " + started.toLatin1() + " UTC\n");
    writeText("# seconds since the start, > sent to the unit, < received from it, bytes in hex\n");
    sync();
    m_timer->start();
    if (m_failed && error)
        *error = m_error;
    return !m_failed;
}

void CaptureFile::close()
{
    if (!m_file.isOpen())
        return;
    m_timer->stop();
    endLine();
    sync();
    m_file.close();
}

QByteArray CaptureFile::stamp(qint64 ms) const
{
    const qint64 since = std::max<qint64>(ms - m_startMs, 0);
    return QByteArray::number(since / 1000) + '.' +
           QByteArray::number(since % 1000).rightJustified(3, '0');
}

void CaptureFile::record(WireDirection direction, const QByteArray &bytes)
{
    if (!m_file.isOpen() || m_failed)
        return;
    const qint64 now = m_clock.nowMs();
    for (char c : bytes) {
        // A sync byte from the unit starts a line, so a stream reads one frame a line.
        const bool sync = direction == WireDirection::FromUnit &&
                          static_cast<quint8>(c) == NISSANRequestReceive::kSyncByte;
        if (!m_line.isEmpty() && (direction != m_lineDirection || m_line.size() >= kBytesPerLine ||
                                  sync || now - m_lineStartMs > kLineSpanMs))
            endLine();
        if (m_line.isEmpty()) {
            m_lineDirection = direction;
            m_lineStartMs = now;
        }
        m_line.append(c);
    }
    poll();
}

void CaptureFile::note(const QString &text)
{
    if (!m_file.isOpen() || m_failed)
        return;
    endLine();
    QByteArray line = "# " + stamp(m_clock.nowMs()) + ' ' + text.toUtf8();
    line.replace('\n', ' '); // one comment, one line
    writeText(line + '\n');
    poll();
}

void CaptureFile::poll()
{
    if (!m_file.isOpen() || m_failed)
        return;
    const qint64 now = m_clock.nowMs();
    if (!m_line.isEmpty() && now - m_lineStartMs > kLineSpanMs)
        endLine();
    if (m_unsynced && now - m_lastSyncMs >= kSyncEveryMs)
        sync();
}

void CaptureFile::endLine()
{
    if (m_line.isEmpty())
        return;
    QByteArray text = stamp(m_lineStartMs);
    text += m_lineDirection == WireDirection::ToUnit ? " >" : " <";
    for (char c : m_line) {
        const auto b = static_cast<quint8>(c);
        text += ' ';
        text += kHexDigits[b >> 4];
        text += kHexDigits[b & 0x0F];
    }
    text += '\n';
    m_line.clear();
    writeText(text);
}

void CaptureFile::writeText(const QByteArray &text)
{
    if (m_failed)
        return;
    if (m_file.write(text) != text.size()) {
        m_failed = true;
        m_error = m_file.errorString();
        // The link goes on; the capture stops where the disk gave up.
        qWarning("vortana: the wire capture %s stopped: %s", qPrintable(m_path),
                 qPrintable(m_error));
        return;
    }
    m_unsynced = true;
}

void CaptureFile::sync()
{
    m_lastSyncMs = m_clock.nowMs();
    if (!m_unsynced || m_failed)
        return;
    m_unsynced = false;
    // Written lines sit in the system's cache for many seconds; a power cut with the
    // ignition would take them along.
    if (::fdatasync(m_file.handle()) != 0 && errno != EINVAL) {
        m_failed = true;
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        qWarning("vortana: the wire capture %s stopped: %s", qPrintable(m_path),
                 qPrintable(m_error));
    }
}

} // namespace vortana::capture
