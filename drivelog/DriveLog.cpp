/*
 * Writes drive logs and event captures from a thread of their own, so that callers adding rows
 * only append to a buffer under a mutex. The writer swaps that buffer out about every second, or
 * sooner when it grows large, then writes and syncs it and now and then trims the folder. A drive
 * log's file is created before its thread starts, an event capture's by the thread itself. The
 * first failure is stored, turns later rows away and is handed out once. File names begin with the
 * start time, which the trimming takes as the age.
 */
#include "DriveLog.h"

#include "DriveListing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThreadPool>
#include <QTimeZone>

#include <algorithm>
#include <functional>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vortana::drivelog {

namespace {

// Rows wait about this long at most before they are written and synced, which bounds what a power
// cut can take.
constexpr auto kSyncInterval = std::chrono::seconds(1);
// A backlog this large is written at once rather than waiting for the second.
constexpr qsizetype kEagerBytes = 64 * 1024;

const QRegularExpression &logNamePattern()
{
    // The optional number is the one added when a name is taken, as in 2026-12-31_09-50-12-2.csv.
    // An event capture never matches, since no caption may follow the time.
    static const QRegularExpression pattern(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}(-\\d+)?\\.csv$"));
    return pattern;
}

// The regular files of a folder with such names, in name order; never a link.
QFileInfoList filesNamed(const QString &where, const QRegularExpression &names)
{
    QFileInfoList files;
    const QFileInfoList entries = QDir(where).entryInfoList(
        QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : entries) {
        if (info.isFile() && !info.isSymLink() && names.match(info.fileName()).hasMatch())
            files.append(info);
    }
    return files;
}

const QRegularExpression &eventNamePattern()
{
    // The caption may hold only lower-case letters, digits and hyphens. A capture named otherwise
    // would be neither listed nor trimmed.
    static const QRegularExpression pattern(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}(-\\d+)?_[a-z0-9-]+\\.csv$"));
    return pattern;
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString DriveLog::FileName(const QDateTime &started)
{
    // The time is written in the zone it comes in, while StartLine converts it to UTC.
    return started.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) + QStringLiteral(".csv");
}

QByteArray DriveLog::StartLine(const QDateTime &started)
{
    return kStartLinePrefix +
           started.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() + " UTC";
}

bool IsDriveLogName(const QString &name)
{
    return logNamePattern().match(name).hasMatch();
}

QFileInfoList DriveLogFiles(const QString &folder)
{
    return filesNamed(folder, logNamePattern());
}

bool IsEventCaptureName(const QString &name)
{
    return eventNamePattern().match(name).hasMatch();
}

QFileInfoList EventCaptureFiles(const QString &logsFolder)
{
    return filesNamed(QDir(logsFolder).filePath(QLatin1String(DriveLog::kEventsFolder)),
                      eventNamePattern());
}

QString DriveLog::EventFileName(const QDateTime &started, const QString &caption)
{
    // Drops ".csv" before the caption goes on: 2026-12-31_09-50-12.csv with "stall" becomes
    // 2026-12-31_09-50-12_stall.csv.
    return FileName(started).chopped(4) + u'_' + caption + QStringLiteral(".csv");
}

// Deletes the oldest files, logs and captures counted together, until the total fits. With a limit
// of 100 and sizes 50, 40 and 30 from the oldest on, the total of 120 drops to 70 after one
// removal. The file to keep counts towards the total but is never deleted, so the folder can stay
// above the limit.
void TrimLogFolder(const QString &folder, qint64 maxBytes, const QString &keep)
{
    QFileInfoList logs;
    qint64 total = 0;
    const auto take = [&](const QString &where, const QRegularExpression &names) {
        for (const QFileInfo &info : filesNamed(where, names)) {
            total += info.size();
            if (info.absoluteFilePath() != QFileInfo(keep).absoluteFilePath())
                logs.append(info);
        }
    };
    take(folder, logNamePattern());
    take(QDir(folder).filePath(QLatin1String(DriveLog::kEventsFolder)), eventNamePattern());
    // Names begin with the start time, so in name order the front is the oldest.
    std::stable_sort(logs.begin(), logs.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.fileName() < b.fileName();
    });
    for (const QFileInfo &info : std::as_const(logs)) {
        if (total <= maxBytes)
            break;
        // A file that cannot be removed stays in the total, so the loop goes on to the next one. A
        // log's listing goes with it, or it would be left behind alone.
        if (QFile::remove(info.absoluteFilePath())) {
            total -= info.size();
            QFile::remove(ListingPathOf(info.absoluteFilePath()));
        }
    }
}

namespace {

// Creates the file of the first free name (name(1), then name(2), ...) in folder.
int createLogFile(const QString &folder, const std::function<QString(int)> &name, QString *path,
                  QString *error)
{
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create %1").arg(folder);
        return -1;
    }
    int fd = -1;
    for (int n = 1; n < 100; ++n) {
        *path = QDir(folder).filePath(name(n));
        // O_EXCL makes a taken name fail with EEXIST instead of opening that file, so two logs
        // started in the same second get names of their own. Any other error ends the search, as
        // another name would not help.
        fd = ::open(QFile::encodeName(*path).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            break;
    }
    if (fd < 0)
        *error = QStringLiteral("cannot create %1: %2").arg(*path, errnoText(errno));
    return fd;
}

QByteArray headerOf(const QDateTime &started, const LogRowFormat &format)
{
    return DriveLog::StartLine(started) + '\n' + format.headerLine();
}

} // namespace

// Creates the file and syncs its header before returning, so the caller learns at once of a folder
// that cannot be written: the result is then null and the reason is in error, if given.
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
    // Room is made before the new file exists, so there is none to keep yet.
    TrimLogFolder(folder, maxFolderBytes);

    const QString base = FileName(started);
    QString path;
    QString why;
    const int fd = createLogFile(
        folder,
        [&](int n) { return n == 1 ? base : base.chopped(4) + QStringLiteral("-%1.csv").arg(n); },
        &path, &why);
    if (fd < 0)
        return fail(why);

    std::unique_ptr<DriveLog> log(new DriveLog(fd, path, folder, columns, maxFolderBytes));
    if (!log->writeAll(headerOf(started, log->m_format)) || ::fdatasync(fd) != 0) {
        // The text is made first, because closing and removing the file can change errno.
        const QString why = QStringLiteral("cannot write %1: %2").arg(path, errnoText(errno));
        log.reset();
        QFile::remove(path);
        return fail(why);
    }
    // The thread holds a bare pointer. That works because the destructor joins it before any
    // member goes.
    log->m_writer = std::thread([raw = log.get()] { raw->run(); });
    return log;
}

// Returns without touching the disk: the descriptor of -1 tells run() to create the file. Rows can
// be added meanwhile and wait in the buffer. A file that cannot be created shows only later,
// through takeFailure() or finish(). The caption must not be empty, since run() tells a capture
// from a drive log by it.
std::unique_ptr<DriveLog> DriveLog::StartEvent(const QString &logsFolder, const QDateTime &started,
                                               const QString &caption, const QList<Column> &columns,
                                               qint64 maxFolderBytes)
{
    std::unique_ptr<DriveLog> log(new DriveLog(-1, QString(), logsFolder, columns, maxFolderBytes));
    log->m_openStarted = started;
    log->m_openCaption = caption;
    log->m_writer = std::thread([raw = log.get()] { raw->run(); });
    return log;
}

bool DriveLog::openInBackground()
{
    const QString folder = QDir(m_limitFolder).filePath(QLatin1String(kEventsFolder));
    const QString base = FileName(m_openStarted).chopped(4);
    QString path;
    QString why;
    // Trims from the logs folder, so old drive logs make room for captures too.
    if (QDir().mkpath(folder))
        TrimLogFolder(m_limitFolder, m_maxFolderBytes);
    const int fd = createLogFile(
        folder,
        [&](int n) {
            // The number goes between time and caption, as in 2026-12-31_09-50-12-2_stall.csv,
            // where eventNamePattern expects it.
            return n == 1 ? EventFileName(m_openStarted, m_openCaption)
                          : base + QStringLiteral("-%1_").arg(n) + m_openCaption +
                                QStringLiteral(".csv");
        },
        &path, &why);
    // path() may be called from another thread while the file is being created, so the path is set
    // under the mutex. Until then path() returns an empty string.
    std::unique_lock lock(m_mutex);
    m_path = path;
    m_fd = fd;
    lock.unlock();
    // The header is not synced here; the sync after the first batch covers it.
    if (fd >= 0 && writeAll(headerOf(m_openStarted, m_format)))
        return true;
    if (fd >= 0) {
        why = QStringLiteral("cannot write %1: %2").arg(path, errnoText(errno));
        QFile::remove(path);
    }
    lock.lock();
    // The text is in place before the flag is raised. takeFailure() looks at the flag first and
    // then reads the text under the same mutex.
    m_failure = QStringLiteral("event capture stopped: %1").arg(why);
    m_pending.clear();
    m_failed.store(true);
    return false;
}

QString DriveLog::path() const
{
    std::lock_guard lock(m_mutex);
    return m_path;
}

DriveLog::DriveLog(int fd, QString path, QString limitFolder, QList<Column> columns,
                   qint64 maxFolderBytes)
    : m_fd(fd), m_path(std::move(path)), m_limitFolder(std::move(limitFolder)),
      m_format(std::move(columns)), m_maxFolderBytes(maxFolderBytes)
{}

// The writer uses the descriptor until it is joined, so closing comes last.
DriveLog::~DriveLog()
{
    stopWriter();
    if (m_fd >= 0)
        ::close(m_fd);
}

void DriveLog::stopWriter()
{
    endSoon();
    // Lets finish() and then the destructor both come here, and a log whose thread was never
    // started.
    if (m_writer.joinable())
        m_writer.join();
}

// Once the writer is joined, the queued rows are written or a failure is stored. A failure already
// taken through takeFailure() is not returned again.
std::optional<QString> DriveLog::finish()
{
    stopWriter();
    return takeFailure();
}

void DriveLog::addRow(double seconds, const decode::EngineGauges &gauges)
{
    // Only saves the work of formatting. A row that slips past just as the writer fails stays in
    // the buffer and is never written.
    if (m_failed.load(std::memory_order_relaxed))
        return;
    queue(m_format.row(seconds, gauges));
}

void DriveLog::addComment(const QByteArray &line)
{
    if (m_failed.load(std::memory_order_relaxed))
        return;
    // Each entry must end its line, because a failed write is cut back to the last newline.
    queue(line.endsWith('\n') ? line : line + '\n');
}

QByteArray DriveLog::CodesReadLine(const QDateTime &read, const QStringList &codes,
                                   const QString &unit)
{
    QStringList parts;
    // "; " separates the parts, so a semicolon inside one becomes a comma, and simplified() turns
    // line breaks into spaces. Without this, ParseCodesRead would split one code in two or the
    // line would break.
    for (const QString &code : codes)
        parts << QString(code).replace(u';', u',').simplified();
    if (!unit.isEmpty())
        parts << QStringLiteral("unit ") + QString(unit).replace(u';', u',').simplified();
    if (parts.isEmpty())
        parts << QStringLiteral("no faults stored");
    return kCodesReadPrefix +
           read.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() +
           " UTC: " + parts.join(QStringLiteral("; ")).toUtf8() + '\n';
}

DriveLog::CodesRead DriveLog::ParseCodesRead(const QString &afterPrefix)
{
    CodesRead read;
    // Without " UTC: " the whole text is taken as parts and the time stays unset. The mark is 6
    // characters long, hence the step of 6 below.
    const qsizetype colon = afterPrefix.indexOf(QLatin1String(" UTC: "));
    QString rest = afterPrefix;
    if (colon >= 0) {
        read.read =
            QDateTime::fromString(afterPrefix.left(colon), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // The text was read as local time. This keeps its digits and marks them as UTC, where a
        // conversion would shift them.
        read.read.setTimeZone(QTimeZone::utc());
        rest = afterPrefix.mid(colon + 6);
    }
    for (const QString &part : rest.split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
        if (part.startsWith(QLatin1String("unit ")))
            read.unit = part.mid(5);
        else if (part != QLatin1String("no faults stored"))
            read.codes << part;
    }
    return read;
}

// For a log whose writer has ended. The line is written as it comes, so it must bring its own
// newline. As the log grows, its kept listing no longer matches the stamp and has to be rebuilt.
bool DriveLog::AppendToEnded(const QString &path, const QByteArray &line, QString *error)
{
    QFile file(path);
    // The log's own: a regular file the program named, never one that is gone.
    if (!QFileInfo(path).isFile() || QFileInfo(path).isSymLink() ||
        !file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (error)
            *error = QStringLiteral("cannot add to %1").arg(path);
        return false;
    }
    // flush() hands Qt's buffer to the system first; fdatasync alone would not reach bytes still
    // held there.
    if (file.write(line) != line.size() || !file.flush() || ::fdatasync(file.handle()) != 0) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, errnoText(errno));
        return false;
    }
    return true;
}

void DriveLog::addFormattedRow(double seconds, QByteArrayView afterSeconds)
{
    if (m_failed.load(std::memory_order_relaxed))
        return;
    // 12.3456 becomes "12.346". The rest is joined on directly, so it must begin with its own
    // separator.
    QByteArray line = QByteArray::number(seconds, 'f', 3);
    line += afterSeconds;
    line += '\n';
    queue(line);
}

void DriveLog::queue(const QByteArray &line)
{
    bool eager = false;
    {
        std::lock_guard lock(m_mutex);
        m_pending += line;
        eager = m_pending.size() >= kEagerBytes;
    }
    // A smaller backlog needs no wake, since the writer's timed wait ends within a second. Waking
    // it after the lock is released spares it a wait for the mutex.
    if (eager)
        m_wake.notify_one();
}

void DriveLog::endSoon()
{
    {
        // Set under the mutex, so the writer cannot miss it between testing its condition and
        // going to sleep. The call does not wait for the writer to end.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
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
        // One call may take only part of the bytes; the loop continues from there, and an
        // interrupted call is repeated.
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so a full disk is reported for it.
            const int error = n < 0 ? errno : ENOSPC;
            // What reached the disk is cut back to its last whole line.
            if (done > 0) {
                // Of "a\nbc\n" with 4 bytes written, the last newline is at 1, so 2 bytes stay and
                // the half line "bc" goes. With no newline among them the result is 0 and the
                // whole batch is cut off.
                const qsizetype whole = bytes.lastIndexOf('\n', done - 1) + 1;
                if (::ftruncate(m_fd, m_written + whole) == 0)
                    m_written += whole;
            }
            // ftruncate may have changed errno, and the callers build their message from it.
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
    // The file being written is passed as the one to keep. The path is read without the mutex
    // because only this thread changes it once it runs.
    TrimLogFolder(m_limitFolder, m_maxFolderBytes, m_path);
}

void DriveLog::run()
{
    if (m_fd < 0 && !openInBackground()) {
        m_ended.store(true);
        return;
    }
    qint64 sinceTrim = 0;
    for (;;) {
        QByteArray batch;
        bool stopping = false;
        {
            std::unique_lock lock(m_mutex);
            // Wakes for a stop, a large backlog or the passing second, and takes whatever is there
            // in each case.
            m_wake.wait_for(lock, kSyncInterval,
                            [this] { return m_stop || m_pending.size() >= kEagerBytes; });
            // Swapping holds the callers up only for a moment; the slow write and sync run without
            // the lock. The stop flag is read under the same lock, so rows queued before the stop
            // are in this last batch and are written before the thread ends.
            batch.swap(m_pending);
            stopping = m_stop;
        }
        if (!batch.isEmpty()) {
            if (!writeAll(batch) || ::fdatasync(m_fd) != 0) {
                const QString why =
                    QStringLiteral("%1 %2 stopped: %3")
                        .arg(QLatin1String(m_openCaption.isEmpty() ? "drive log" : "event capture"),
                             m_path, errnoText(errno));
                std::lock_guard lock(m_mutex);
                m_failure = why;
                m_pending.clear();
                m_failed.store(true);
                m_ended.store(true);
                return;
            }
            sinceTrim += batch.size();
            // Trimming lists both folders, so it runs once for about each 1 MiB written and not
            // for each batch. In between, the folder can pass its limit by about that much.
            if (sinceTrim >= 1024 * 1024) {
                sinceTrim = 0;
                keepFolderBelowLimit();
            }
        }
        // The task below gets its own copy of the path, since this DriveLog may be gone before the
        // task runs.
        if (stopping) {
            // The list of drives reads this beside the log instead of its rows;
            // made by another thread, so ending the log never waits for it.
            if (m_openCaption.isEmpty())
                ListingThreads().start([path = m_path] { RebuildListing(path); });
            m_ended.store(true);
            return;
        }
    }
}

} // namespace vortana::drivelog
