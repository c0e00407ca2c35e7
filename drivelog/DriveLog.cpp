#include "DriveLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vortana::drivelog {

namespace {

constexpr auto kSyncInterval = std::chrono::seconds(1);
// A backlog this large is written at once rather than waiting for the second.
constexpr qsizetype kEagerBytes = 64 * 1024;

const QRegularExpression &logNamePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}(-\\d+)?\\.csv$"));
    return pattern;
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString DriveLog::FileName(const QDateTime &started)
{
    return started.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) + QStringLiteral(".csv");
}

QByteArray DriveLog::StartLine(const QDateTime &started)
{
    return kStartLinePrefix +
           started.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() + " UTC";
}

void TrimLogFolder(const QString &folder, qint64 maxBytes, const QString &keep)
{
    QFileInfoList logs;
    qint64 total = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : entries) {
        if (!info.isFile() || !logNamePattern().match(info.fileName()).hasMatch())
            continue;
        total += info.size();
        if (info.fileName() != keep)
            logs.append(info);
    }
    // Names sort by start time, so the front of the list is the oldest.
    for (const QFileInfo &info : std::as_const(logs)) {
        if (total <= maxBytes)
            break;
        if (QFile::remove(info.absoluteFilePath()))
            total -= info.size();
    }
}

std::unique_ptr<DriveLog> DriveLog::Start(const QString &folder, const QDateTime &started,
                                          const QList<Column> &columns, qint64 maxFolderBytes,
                                          QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return nullptr;
    };
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot create %1").arg(folder));
    TrimLogFolder(folder, maxFolderBytes);

    const QString base = FileName(started);
    QString path = QDir(folder).filePath(base);
    int fd = -1;
    for (int n = 2; n < 100; ++n) {
        fd = ::open(QFile::encodeName(path).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            break;
        path = QDir(folder).filePath(base.chopped(4) + QStringLiteral("-%1.csv").arg(n));
    }
    if (fd < 0)
        return fail(QStringLiteral("cannot create %1: %2").arg(path, errnoText(errno)));

    std::unique_ptr<DriveLog> log(new DriveLog(fd, path, columns, maxFolderBytes));
    const QByteArray header = StartLine(started) + '\n' + log->m_format.headerLine();
    if (!log->writeAll(header) || ::fdatasync(fd) != 0) {
        const QString why = QStringLiteral("cannot write %1: %2").arg(path, errnoText(errno));
        log.reset();
        QFile::remove(path);
        return fail(why);
    }
    log->m_writer = std::thread([raw = log.get()] { raw->run(); });
    return log;
}

DriveLog::DriveLog(int fd, QString path, QList<Column> columns, qint64 maxFolderBytes)
    : m_fd(fd), m_path(std::move(path)), m_format(std::move(columns)),
      m_maxFolderBytes(maxFolderBytes)
{}

DriveLog::~DriveLog()
{
    stopWriter();
    ::close(m_fd);
}

void DriveLog::stopWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    if (m_writer.joinable())
        m_writer.join();
}

std::optional<QString> DriveLog::finish()
{
    stopWriter();
    return takeFailure();
}

void DriveLog::addRow(double seconds, const EngineGauges &gauges)
{
    if (m_failed.load(std::memory_order_relaxed))
        return;
    const QByteArray &line = m_format.row(seconds, gauges);
    bool eager = false;
    {
        std::lock_guard lock(m_mutex);
        m_pending += line;
        eager = m_pending.size() >= kEagerBytes;
    }
    if (eager)
        m_wake.notify_one();
}

std::optional<QString> DriveLog::takeFailure()
{
    if (!m_failed.load(std::memory_order_relaxed))
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    if (m_failureTaken)
        return std::nullopt;
    m_failureTaken = true;
    return m_failure;
}

bool DriveLog::writeAll(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            // What reached the disk is cut back to its last whole line.
            if (done > 0) {
                const qsizetype whole = bytes.lastIndexOf('\n', done - 1) + 1;
                if (::ftruncate(m_fd, m_written + whole) == 0)
                    m_written += whole;
            }
            errno = error;
            return false;
        }
        done += n;
    }
    m_written += bytes.size();
    return true;
}

void DriveLog::keepFolderBelowLimit()
{
    TrimLogFolder(QFileInfo(m_path).absolutePath(), m_maxFolderBytes, QFileInfo(m_path).fileName());
}

void DriveLog::run()
{
    qint64 sinceTrim = 0;
    for (;;) {
        QByteArray batch;
        bool stopping = false;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait_for(lock, kSyncInterval,
                            [this] { return m_stop || m_pending.size() >= kEagerBytes; });
            batch.swap(m_pending);
            stopping = m_stop;
        }
        if (!batch.isEmpty()) {
            if (!writeAll(batch) || ::fdatasync(m_fd) != 0) {
                const QString why =
                    QStringLiteral("drive log %1 stopped: %2").arg(m_path, errnoText(errno));
                std::lock_guard lock(m_mutex);
                m_failure = why;
                m_pending.clear();
                m_failed.store(true);
                return;
            }
            sinceTrim += batch.size();
            if (sinceTrim >= 1024 * 1024) {
                sinceTrim = 0;
                keepFolderBelowLimit();
            }
        }
        if (stopping)
            return;
    }
}

} // namespace vortana::drivelog
