#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class QThreadPool;

namespace vortana::drivelog {

// What a list of drives shows of one log: its start, length and top speed. It
// is kept in a small file beside the log, so a list of many long drives reads
// a few lines per drive instead of every row.
struct LogListing
{
    std::optional<QDateTime> started; // UTC; none in older logs
    double length = 0;                // seconds
    std::optional<double> topSpeed;
    QString speedUnit;
    int speedDecimals = 0;
};

// Beside 2026-12-31_09-50-12.csv: 2026-12-31_09-50-12.summary.
QString ListingPathOf(const QString &logPath);

// The listing kept beside a log, when it was made from the log as it is now
// (its size and time of change); none when there is none, it is of an earlier
// state of the log, or it cannot be read.
std::optional<LogListing> ReadKeptListing(const QString &logPath);

// Reads the log whole, keeps its listing beside it and returns it; none when
// the file is no drive log. A listing that cannot be kept is still returned.
std::optional<LogListing> RebuildListing(const QString &logPath);

// The threads that make listings, for every caller: never the toolkit's
// shared pool, whose threads the painting of a large area waits for. One core
// is left to the screens.
QThreadPool &ListingThreads();

// Whether a file opens as a drive log (its header among its first lines), and
// its start line's time: what a list shows before the rest is known.
struct LogHead
{
    bool isLog = false;
    std::optional<QDateTime> started;
};
LogHead ReadLogHead(const QString &logPath);

} // namespace vortana::drivelog
