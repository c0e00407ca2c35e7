#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFileInfoList>
#include <QList>
#include <QString>

#include "GaugeLevels.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace vortana {
struct EngineGauges;
}

namespace vortana::drivelog {

// One column of a drive log: the gauge it reads and its header text.
struct Column
{
    int gauge = 0; // 1 to 20
    QString header;
};

// The CSV of one streaming session: a comment line with the wall-clock start,
// a header line, then one line per decoded frame with the seconds since the
// start, each column's shown number and, last, the events column: empty
// but in the rows where a gauge's level changed, which hold
// "<caption> <warning|critical> <start|end>" for each change, joined by ';'
// (a warning that turns critical: "X warning end;X critical start").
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
    ~DriveLog();

    DriveLog(const DriveLog &) = delete;
    DriveLog &operator=(const DriveLog &) = delete;

    // One row from the gauges as they show now; a gauge without a reading
    // ("N/A" or none) gives an empty cell. Levels are compared with the row
    // before (the first with all normal). Ignored once the log has failed.
    void addRow(double seconds, const EngineGauges &gauges);

    // The reason the log stopped, handed out once.
    std::optional<QString> takeFailure();
    // Writes what is queued and ends the log; then the reason it stopped, if it did
    // and that was not handed out yet.
    std::optional<QString> finish();

    QString path() const { return m_path; }

    // The file name for a start time: 2026-12-31_09-50-12.csv.
    static QString FileName(const QDateTime &started);
    // The first line, which tools that plot CSV skip as a comment:
    // "# vortana drive log, started 2026-12-31 08:50:12 UTC".
    static QByteArray StartLine(const QDateTime &started);
    static constexpr const char *kStartLinePrefix = "# vortana drive log, started ";

private:
    DriveLog(int fd, QString path, QList<Column> columns, qint64 maxFolderBytes);
    void run();
    bool writeAll(const QByteArray &bytes);
    void keepFolderBelowLimit();
    void stopWriter();

    const int m_fd;
    const QString m_path;
    const QList<Column> m_columns;
    const QStringList m_captions; // the headers without their units, for the events
    QList<Level> m_levels;        // per column, as the last row left them
    const qint64 m_maxFolderBytes;
    QByteArray m_line;    // reused from row to row
    QStringList m_events; // likewise

    std::mutex m_mutex;
    std::condition_variable m_wake;
    QByteArray m_pending;             // guarded by m_mutex
    bool m_stop = false;              // guarded by m_mutex
    std::optional<QString> m_failure; // guarded by m_mutex
    bool m_failureTaken = false;      // guarded by m_mutex
    std::atomic<bool> m_failed{false};
    qint64 m_written = 0; // writer thread only
    std::thread m_writer;
};

// A name as DriveLog::FileName makes them (a second log of the same second adds "-N").
bool IsDriveLogName(const QString &name);
// The drive logs of a folder, oldest first: regular files with such a name, never
// a link so named.
QFileInfoList DriveLogFiles(const QString &folder);

// Removes the oldest logs of the folder (regular files named as FileName makes
// them, never anything else: not a link so named, nor what it leads to) until the
// rest take at most maxBytes, keeping `keep`.
void TrimLogFolder(const QString &folder, qint64 maxBytes, const QString &keep = QString());

} // namespace vortana::drivelog
