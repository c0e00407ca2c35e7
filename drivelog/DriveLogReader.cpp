/*
 * Turns the text of a drive log back into a DriveRecord. ReadDriveLogFile feeds whole lines to a
 * DriveLogParser, whose addLine sorts them into comments, the header and rows; the header has to
 * come before the rows, as it fixes the columns and the events cell they are read against. Rows
 * append their numbers to one flat array, with rowStarts marking where each begins, and the
 * record's value and text read a cell back from there. take hands the record over and leaves the
 * parser ready for another log.
 */
#include "DriveLogReader.h"

#include "DriveLog.h"
#include "EngineGaugeTable.h"

#include <QFile>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace vortana::drivelog {

namespace {

constexpr float kEmpty = std::numeric_limits<float>::quiet_NaN();

// The whole trimmed cell has to be one finite number: "12x" is refused because parsing stops
// before the end, and "nan" or "inf" because from_chars accepts them as values. from_chars ignores
// the locale, so the decimal point is always a dot.
std::optional<double> number(QByteArrayView cell)
{
    const QByteArrayView trimmed = cell.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    double value = 0;
    const char *end = trimmed.data() + trimmed.size();
    const auto [at, error] = std::from_chars(trimmed.data(), end, value);
    if (error != std::errc() || at != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A cell as its float holds it: a number beyond a float's range reads as empty,
// as a gauge never shows one.
std::optional<double> cellNumber(QByteArrayView cell)
{
    const std::optional<double> value = number(cell);
    if (!value || std::abs(*value) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return value;
}

// Counts what follows the point: "91.50" has 5 characters with the point at index 2, which gives 5
// - 2 - 1 = 2.
int decimalsOf(QByteArrayView cell)
{
    const qsizetype point = cell.indexOf('.');
    return point < 0 ? 0 : int(cell.size() - point - 1);
}

// The table's order gives the gauge number, entry 0 being gauge 1, so 0 is free to mean none. The
// caption has to match exactly, case included.
int gaugeOfCaption(const QString &caption)
{
    for (int i = 0; i < int(decode::kEngineGauges.size()); ++i) {
        if (caption == QLatin1String(decode::kEngineGauges[i].caption))
            return i + 1;
    }
    return 0;
}

} // namespace

std::optional<QDateTime> ParseStartLine(QByteArrayView line)
{
    const QByteArrayView prefix(DriveLog::kStartLinePrefix);
    if (!line.startsWith(prefix))
        return std::nullopt;
    QByteArrayView rest = line.sliced(prefix.size()).trimmed();
    if (!rest.endsWith(" UTC"))
        return std::nullopt;
    rest.chop(4);
    QDateTime at = QDateTime::fromString(QString::fromLatin1(rest.toByteArray()),
                                         QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!at.isValid())
        return std::nullopt;
    // The text was parsed as local time. This keeps its digits and relabels them as UTC, where a
    // conversion would shift them by the zone's offset.
    at.setTimeSpec(Qt::UTC);
    return at;
}

// A cell is taken in runs up to the next comma or quote, never a character at a time.
QList<QByteArray> SplitCsvLine(QByteArrayView line)
{
    QList<QByteArray> cells;
    QByteArray cell;
    qsizetype i = 0;
    // The end position itself gets a pass, so that the last cell is stored even when it is empty:
    // "a,b," gives a, b and an empty cell. An empty line gives one empty cell, so the result
    // always has a first element.
    while (i <= line.size()) {
        if (i < line.size() && line[i] == '"') {
            // A quoted run: to the closing quote; "" inside it is one quote.
            ++i;
            for (;;) {
                const qsizetype quote = line.indexOf('"', i);
                if (quote < 0) {
                    cell += line.sliced(i);
                    i = line.size();
                    break;
                }
                cell += line.sliced(i, quote - i);
                i = quote + 1;
                if (i < line.size() && line[i] == '"') {
                    cell += '"';
                    ++i;
                    continue;
                }
                break;
            }
            // A closing quote does not end the cell. The next pass adds whatever follows it and
            // stores the cell at the comma or the end of the line.
            continue;
        }
        qsizetype stop = i;
        while (stop < line.size() && line[stop] != ',' && line[stop] != '"')
            ++stop;
        cell += line.sliced(i, stop - i);
        i = stop;
        if (i < line.size() && line[i] == '"')
            continue;
        cells.append(cell);
        cell.clear();
        ++i; // past the comma, or past the end
    }
    return cells;
}

int DriveRecord::columnOfGauge(int gauge) const
{
    for (int c = 0; c < columns.size(); ++c) {
        if (columns[c].gauge == gauge)
            return c;
    }
    return -1;
}

// The first time counts in full, then each step forward; a step back adds nothing. Times 0, 1, 2,
// 0.5, 1.5 give 0 + 1 + 1 + 0 + 1 = 3 seconds.
double DriveRecord::length() const
{
    if (seconds.empty())
        return 0.0;
    double length = seconds.front();
    for (size_t r = 1; r < seconds.size(); ++r)
        length += std::max(0.0, seconds[r] - seconds[r - 1]);
    return length;
}

// The row and the column must exist in the record; only a cell that a short row left out is caught
// here, and it reads as NaN. A float holding 91.3 widens to about 91.300003, and with one decimal
// round(913.00003) / 10 brings back 91.3. Columns with more than six decimals are returned
// unrounded.
double DriveRecord::value(qsizetype row, qsizetype column) const
{
    static constexpr double kScales[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    const size_t begin = rowStarts[size_t(row)];
    const size_t end =
        size_t(row) + 1 < rowStarts.size() ? rowStarts[size_t(row) + 1] : cells.size();
    if (begin + size_t(column) >= end)
        return std::numeric_limits<double>::quiet_NaN();
    const double v = cells[begin + size_t(column)];
    const int decimals = columns[column].decimals;
    if (std::isnan(v) || decimals >= int(std::size(kScales)))
        return v;
    return std::round(v * kScales[decimals]) / kScales[decimals];
}

QString DriveRecord::text(qsizetype row, qsizetype column) const
{
    const double v = value(row, column);
    if (std::isnan(v))
        return {};
    return QString::number(v, 'f', columns[column].decimals);
}

void DriveLogParser::addLine(QByteArrayView line)
{
    while (line.endsWith('\r') || line.endsWith('\n'))
        line.chop(1);
    if (line.isEmpty())
        return;
    // Codes-read lines are kept wherever they stand, since a log can get them between its rows or
    // after it has ended. A start line counts only before the header, and only the first one that
    // parses.
    if (line.startsWith('#')) {
        if (line.startsWith(DriveLog::kCodesReadPrefix))
            m_record.codesRead << QString::fromUtf8(
                line.sliced(qsizetype(qstrlen(DriveLog::kCodesReadPrefix))));
        else if (!m_sawHeader && !m_record.started)
            m_record.started = ParseStartLine(line);
        return;
    }
    const QList<QByteArray> cells = SplitCsvLine(line);
    if (!m_sawHeader)
        header(cells);
    else
        row(cells);
}

void DriveLogParser::header(const QList<QByteArray> &cells)
{
    // Until a line starting with "seconds" is accepted, any other line is counted as skipped, and
    // the next one is tried as the header.
    if (cells.isEmpty() || cells.first().trimmed() != "seconds") {
        ++m_record.skippedLines;
        return;
    }
    // A header of tens of thousands of columns would make every reading of the
    // log as slow as columns times rows: no log of ours has one.
    if (cells.size() - 1 > kMostLogColumns + 1) {
        // The + 1 in the check leaves room for the events cell, so 512 columns and events still
        // pass. The parser goes on looking for a header, and the widest refused count is kept for
        // the error message.
        m_wider = std::max(m_wider, cells.size() - 1);
        ++m_record.skippedLines;
        return;
    }
    m_sawHeader = true;
    for (qsizetype i = 1; i < cells.size(); ++i) {
        const QString header = QString::fromUtf8(cells[i]).trimmed();
        // The events column is the last; an older log has none.
        if (i == cells.size() - 1 && header == QLatin1String("events")) {
            m_eventsCell = int(i);
            break;
        }
        LogColumn column;
        column.header = header;
        column.caption = header;
        if (header.endsWith(u']')) {
            const qsizetype open = header.lastIndexOf(QLatin1String(" ["));
            if (open >= 0) {
                column.caption = header.left(open);
                // For "COOLANT [C]", 11 characters with the space at 7, the caption is the first 7
                // and the unit is 11 - 7 - 3 = 1 character from index 9.
                column.unit = header.mid(open + 2, header.size() - open - 3);
            }
        }
        column.gauge = gaugeOfCaption(column.caption);
        m_record.columns.append(column);
    }
}

void DriveLogParser::row(const QList<QByteArray> &cells)
{
    const std::optional<double> seconds = number(cells.first());
    if (!seconds) {
        ++m_record.skippedLines;
        return;
    }
    m_record.seconds.push_back(*seconds);
    // Taken before the row's cells are appended, so it is the index of the first of them. It must
    // grow together with seconds, as value finds a row's end from the next row's start.
    m_record.rowStarts.push_back(m_record.cells.size());
    // Only the cells the line holds, up to its last number: a short row costs
    // what its line does.
    const qsizetype columns = std::min(m_record.columns.size(), cells.size() - 1);
    size_t lastNumber = m_record.cells.size();
    for (qsizetype c = 0; c < columns; ++c) {
        const std::optional<double> value = cellNumber(cells[c + 1]);
        m_record.cells.push_back(value ? float(*value) : kEmpty);
        if (value) {
            lastNumber = m_record.cells.size();
            LogColumn &column = m_record.columns[c];
            column.decimals = std::max(column.decimals, decimalsOf(cells[c + 1].trimmed()));
        }
    }
    // Drops the empty cells after the last number: 5, empty, 7, empty is stored as 5, NaN, 7, and
    // value gives NaN for the fourth as well. A row without numbers stores no cells but keeps its
    // time.
    m_record.cells.resize(lastNumber);
    if (m_eventsCell < 0 || m_eventsCell >= cells.size() || cells[m_eventsCell].isEmpty())
        return;
    // "<caption> <warning|critical> <start|end>", several joined by ';'.
    for (const QByteArray &entry : cells[m_eventsCell].split(';')) {
        const QList<QByteArray> words = entry.trimmed().split(' ');
        if (words.size() < 3)
            continue;
        // Words are taken from the end because a caption may hold spaces: "OIL TEMP warning start"
        // gives start, warning and the caption "OIL TEMP". Entries of another form are passed over
        // without counting the line as skipped.
        const QByteArray &edge = words[words.size() - 1];
        const QByteArray &level = words[words.size() - 2];
        if (edge == "s") {
            // "<run> <seconds> s": a timer that finished in this row.
            bool ok = false;
            const double time = level.toDouble(&ok);
            if (ok && std::isfinite(time) && time >= 0)
                m_record.runs.append(
                    {*seconds, QString::fromUtf8(words.mid(0, words.size() - 2).join(' ')), time});
            continue;
        }
        if ((edge != "start" && edge != "end") || (level != "warning" && level != "critical"))
            continue;
        LogEvent event;
        event.seconds = *seconds;
        event.caption = QString::fromUtf8(words.mid(0, words.size() - 2).join(' '));
        event.critical = level == "critical";
        event.start = edge == "start";
        for (int c = 0; c < m_record.columns.size(); ++c) {
            if (m_record.columns[c].caption == event.caption) {
                event.column = c;
                break;
            }
        }
        m_record.events.append(event);
    }
}

DriveRecord DriveLogParser::take()
{
    DriveRecord record = std::move(m_record);
    // A move leaves plain numbers such as skippedLines as they were, so a fresh record is
    // assigned, and the header state is reset with it.
    m_record = DriveRecord{};
    m_sawHeader = false;
    m_eventsCell = -1;
    m_wider = 0;
    return record;
}

std::optional<DriveRecord> ReadDriveLogFile(const QString &path, QString *error)
{
    const auto fail = [&](const QString &why) -> std::optional<DriveRecord> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Opened without waiting, so a named pipe with no writer is refused at once.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(QStringLiteral("cannot read %1: %2")
                        .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat info = {};
    // The check is made on the open descriptor, so it holds for the very file that is read, even
    // if the path is changed meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(
            QStringLiteral("cannot read %1: not a regular file (a device, a pipe or a folder)")
                .arg(path));
    }
    QFile file;
    // Once this succeeds the QFile owns the descriptor and closes it on each return below; until
    // then it has to be closed by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    }
    DriveLogParser parser;
    constexpr qint64 kLongestLine = 64 * 1024; // twenty gauges and their events take far less
    while (!file.atEnd()) {
        // A longer line comes back in pieces without a line end. One of 150 KB takes this read and
        // two more in the loop below, and counts as one skipped line.
        const QByteArray line = file.readLine(kLongestLine);
        if (line.endsWith('\n')) {
            parser.addLine(line);
            continue;
        }
        if (file.atEnd())
            break; // a last line without its end is one a power cut interrupted
        // A line longer than any log writes is passed over, to its end.
        while (!file.atEnd() && !file.readLine(kLongestLine).endsWith('\n')) {
        }
        parser.countSkipped();
    }
    // The refused width is reported only when no header was accepted; a log with a usable header
    // further down is read normally.
    if (!parser.sawHeader() && parser.refusedColumns() > 0)
        return fail(QStringLiteral("%1 is no drive log: its header has %2 columns, more than "
                                   "the %3 a drive log may have")
                        .arg(path)
                        .arg(parser.refusedColumns())
                        .arg(kMostLogColumns));
    if (!parser.sawHeader())
        return fail(QStringLiteral("%1 is no drive log: it has no header line").arg(path));
    return parser.take();
}

} // namespace vortana::drivelog
