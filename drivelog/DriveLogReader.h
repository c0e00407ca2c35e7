#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace vortana::drivelog {

// One gauge column of a log as its header names it: "COOLANT [C]".
struct LogColumn
{
    QString header;
    QString caption;  // without the bracketed unit
    QString unit;     // empty when the header has none
    int gauge = 0;    // the engine data screen's gauge of that caption, 0 for none
    int decimals = 0; // the most digits after the point its numbers show
};

// A gauge's level changing, from the events column.
struct LogEvent
{
    double seconds = 0;
    int column = -1; // the column of its caption, -1 when no column has it
    QString caption;
    bool critical = false; // else a warning
    bool start = false;    // else its end
};

// A standing-start run finished, from the events column: "0-100 km/h 7.42 s".
struct LogRun
{
    double seconds = 0; // the row it finished in
    QString name;       // "0-100 km/h", "400 m", "0-60 mph", "1/4 mile"
    double time = 0;    // its time in seconds
};

// The most columns a log may have: every gauge, the car's readings, GPS and the
// events fit many times over; a file with more is no drive log of ours.
inline constexpr int kMostLogColumns = 512;

// A whole drive log in memory: the numbers as shown, one float per cell a row
// holds (NaN for an empty one), and nothing for the cells a short row leaves
// out, so a log costs no more than a few times its file, whatever its header.
struct DriveRecord
{
    std::optional<QDateTime> started; // UTC, from the start line; none in older logs
    QList<LogColumn> columns;
    std::vector<double> seconds;   // per row
    std::vector<float> cells;      // the cells each row holds, row by row
    std::vector<size_t> rowStarts; // per row: where its cells begin in `cells`
    QList<LogEvent> events;
    // The fault code readings of the drive's session, each as its comment line
    // holds it after the prefix: "2026-12-31 08:55:02 UTC: 13 ..., present now; unit ...".
    QStringList codesRead;
    QList<LogRun> runs;
    qsizetype skippedLines = 0; // lines that were no row (no time, or another kind)

    qsizetype rowCount() const { return qsizetype(seconds.size()); }
    // The number as the gauge showed it (a float holds it, so it is brought back
    // to the digits the column shows); NaN when the gauge showed nothing.
    double value(qsizetype row, qsizetype column) const;
    // The time the log covers: a time that goes backwards (a clock set back)
    // begins a new stretch, whose time adds to the stretches before it.
    double length() const;
    // The column of a gauge, -1 when the log has none.
    int columnOfGauge(int gauge) const;
    // The number of a cell as the gauge showed it.
    QString text(qsizetype row, qsizetype column) const;
};

// Reads a drive log line by line without touching a file, so a drive of any
// length streams through and a test feeds it lines. Takes the start line and
// other comments, the header, rows and the trailing events column; a line that
// cannot be a row (no time, a half line) is counted and passed over.
class DriveLogParser
{
public:
    void addLine(QByteArrayView line);
    // The record so far; the parser is empty afterwards.
    DriveRecord take();
    bool sawHeader() const { return m_sawHeader; }
    // The columns of the widest header passed over for having more than
    // kMostLogColumns; 0 when none was.
    qsizetype refusedColumns() const { return m_wider; }
    void countSkipped() { ++m_record.skippedLines; }

private:
    void header(const QList<QByteArray> &cells);
    void row(const QList<QByteArray> &cells);

    DriveRecord m_record;
    bool m_sawHeader = false;
    int m_eventsCell = -1; // the cell index of the events column
    qsizetype m_wider = 0; // the columns of a header refused for having too many
};

// The start time of a start line, none for any other line.
std::optional<QDateTime> ParseStartLine(QByteArrayView line);

// The cells of one CSV line, with quoted cells as the log writes them.
QList<QByteArray> SplitCsvLine(QByteArrayView line);

// A log file read whole; none, with the reason, when it cannot be read, is no
// regular file (a pipe or a device, which could keep the read waiting), or
// holds no header (or one with more than kMostLogColumns columns).
std::optional<DriveRecord> ReadDriveLogFile(const QString &path, QString *error = nullptr);

} // namespace vortana::drivelog
