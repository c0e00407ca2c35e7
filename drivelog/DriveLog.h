#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QFileInfoList>
#include <QList>
#include <QString>
#include <QStringList>

#include "LogRowFormat.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace vortana::decode {
struct EngineGauges;
} // namespace vortana::decode

namespace vortana::drivelog {

// The CSV of one streaming session: a comment line with the wall-clock start,
// then the lines of LogRowFormat, one row per decoded frame with the seconds
// since the start.
// Lines are handed to a writer thread, so the receive path never waits on the
// disk; the thread writes whole lines only and syncs them at least once a
// second, so a power cut loses at most the last second. The first failed
// write (a full disk) ends the log; what was written stays whole.
class DriveLog
{
public:
    // Creates the folder and the file named after the start time, keeps the
    // folder's older logs below maxFolderBytes (oldest removed first) and
    // writes the header. Null, with the reason in error, when that fails.
    static std::unique_ptr<DriveLog> Start(const QString &folder, const QDateTime &started,
                                           const QList<Column> &columns, qint64 maxFolderBytes,
                                           QString *error = nullptr);
    // An event capture of the Logs folder logsFolder: <start>_<caption>.csv in
    // its Events folder, which counts towards the same limit. The folder, the
    // file and its header are made on the writer thread, so the caller never
    // waits for the disk; a failure to make them comes from takeFailure as a
    // failed write does, and path() is known once finish() returned.
    static std::unique_ptr<DriveLog> StartEvent(const QString &logsFolder, const QDateTime &started,
                                                const QString &caption,
                                                const QList<Column> &columns,
                                                qint64 maxFolderBytes);
    ~DriveLog();

    DriveLog(const DriveLog &) = delete;
    DriveLog &operator=(const DriveLog &) = delete;

    // Events beyond the levels', added to each row from now on.
    void addEvents(EventSource source) { m_format.addEvents(std::move(source)); }

    // A comment line between the rows (CodesReadLine's); ignored once the log has failed.
    void addComment(const QByteArray &line);

    // One row (LogRowFormat::row); ignored once the log has failed.
    void addRow(double seconds, const decode::EngineGauges &gauges);
    // One row a LogRowFormat of the same columns made, with other seconds: its
    // line from the first comma on (",<cells>,<events>", no line end).
    void addFormattedRow(double seconds, QByteArrayView afterSeconds);

    // The reason the log stopped, handed out once.
    std::optional<QString> takeFailure();
    // Writes what is queued and ends the log; then the reason it stopped, if it did
    // and that was not handed out yet.
    std::optional<QString> finish();
    // Asks the writer to write what is queued and end, without waiting for it;
    // ended() says when it has. The rows added after are not written.
    void endSoon();
    bool ended() const { return m_ended.load(); }

    QString path() const;

    // The fault codes read during the drive's session, as a comment line of the log:
    // "# codes read 2026-12-31 08:55:02 UTC: 13 engine coolant temperature sensor,
    // present now; 08, last seen 3 starts ago; unit 0488 23710-50F00". Each code is
    // "<code> <meaning>, <state>"; a ';' in a meaning becomes ','.
    static QByteArray CodesReadLine(const QDateTime &read, const QStringList &codes,
                                    const QString &unit);
    static constexpr const char *kCodesReadPrefix = "# codes read ";
    // Such a line read back, from after its prefix; an empty time where it has none.
    struct CodesRead
    {
        QDateTime read; // UTC
        QStringList codes;
        QString unit;
    };
    static CodesRead ParseCodesRead(const QString &afterPrefix);
    // Adds such a line to a log that has ended, in one write; false, with the reason.
    static bool AppendToEnded(const QString &path, const QByteArray &line, QString *error);

    // The file name for a start time: 2026-12-31_09-50-12.csv.
    static QString FileName(const QDateTime &started);
    // The first line, which tools that plot CSV skip as a comment:
    // "# vortana drive log, started 2026-12-31 08:50:12 UTC".
    static QByteArray StartLine(const QDateTime &started);
    static constexpr const char *kStartLinePrefix = "# vortana drive log, started ";
    // The folder of the Logs folder the event captures are written in.
    static constexpr const char *kEventsFolder = "Events";
    // An event capture's name: 2026-12-31_09-50-12_coolant-critical.csv.
    static QString EventFileName(const QDateTime &started, const QString &caption);

private:
    DriveLog(int fd, QString path, QString limitFolder, QList<Column> columns,
             qint64 maxFolderBytes);
    void run();
    bool openInBackground();
    void queue(const QByteArray &line);
    bool writeAll(const QByteArray &bytes);
    void keepFolderBelowLimit();
    void stopWriter();

    int m_fd;              // the writer's once the thread runs
    QString m_path;        // likewise; guarded by m_mutex while it opens the file
    QString m_limitFolder; // the Logs folder whose size the log keeps below the limit
    LogRowFormat m_format;
    const qint64 m_maxFolderBytes;
    // What the writer makes first when the log was started in the background.
    QDateTime m_openStarted;
    QString m_openCaption;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    QByteArray m_pending;             // guarded by m_mutex
    bool m_stop = false;              // guarded by m_mutex
    std::optional<QString> m_failure; // guarded by m_mutex
    bool m_failureTaken = false;      // guarded by m_mutex
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_ended{false};
    qint64 m_written = 0; // writer thread only
    std::thread m_writer;
};

// A name as DriveLog::FileName makes them (a second log of the same second adds "-N").
bool IsDriveLogName(const QString &name);
// The drive logs of a folder, oldest first: regular files with such a name, never
// a link so named.
QFileInfoList DriveLogFiles(const QString &folder);
// A name as DriveLog::EventFileName makes them (a second capture of the same second
// adds "-N" before the caption).
bool IsEventCaptureName(const QString &name);
// The event captures of a Logs folder (in its Events folder), oldest first: regular
// files with such a name, never a link so named.
QFileInfoList EventCaptureFiles(const QString &logsFolder);

// Removes the oldest logs of the Logs folder and of its Events folder (regular
// files named as FileName and EventFileName make them, never anything else: not a
// link so named, nor what it leads to) until the rest take at most maxBytes,
// keeping the file at path `keep`.
void TrimLogFolder(const QString &folder, qint64 maxBytes, const QString &keep = QString());

} // namespace vortana::drivelog
