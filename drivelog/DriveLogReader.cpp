#include "DriveLogReader.h"

#include "DriveLog.h"
#include "EngineGaugeTable.h"

#include <QFile>

#include <charconv>
#include <cmath>
#include <limits>

namespace vortana::drivelog {

namespace {

constexpr float kEmpty = std::numeric_limits<float>::quiet_NaN();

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

int decimalsOf(QByteArrayView cell)
{
    const qsizetype point = cell.indexOf('.');
    return point < 0 ? 0 : int(cell.size() - point - 1);
}

int gaugeOfCaption(const QString &caption)
{
    for (int i = 0; i < int(kEngineGauges.size()); ++i) {
        if (caption == QLatin1String(kEngineGauges[i].caption))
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
    at.setTimeSpec(Qt::UTC);
    return at;
}

QList<QByteArray> SplitCsvLine(QByteArrayView line)
{
    QList<QByteArray> cells;
    QByteArray cell;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            cells.append(cell);
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells.append(cell);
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

double DriveRecord::value(qsizetype row, qsizetype column) const
{
    static constexpr double kScales[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    const double v = cells[size_t(row * columns.size() + column)];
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
    if (line.startsWith('#')) {
        if (!m_sawHeader && !m_record.started)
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
    if (cells.isEmpty() || cells.first().trimmed() != "seconds") {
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
    const qsizetype columns = m_record.columns.size();
    for (qsizetype c = 0; c < columns; ++c) {
        const qsizetype cell = c + 1;
        const std::optional<double> value =
            cell < cells.size() ? number(cells[cell]) : std::nullopt;
        m_record.cells.push_back(value ? float(*value) : kEmpty);
        if (value) {
            LogColumn &column = m_record.columns[c];
            column.decimals = std::max(column.decimals, decimalsOf(cells[cell].trimmed()));
        }
    }
    if (m_eventsCell < 0 || m_eventsCell >= cells.size() || cells[m_eventsCell].isEmpty())
        return;
    // "<caption> <warning|critical> <start|end>", several joined by ';'.
    for (const QByteArray &entry : cells[m_eventsCell].split(';')) {
        const QList<QByteArray> words = entry.trimmed().split(' ');
        if (words.size() < 3)
            continue;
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
    m_record = DriveRecord{};
    m_sawHeader = false;
    m_eventsCell = -1;
    return record;
}

std::optional<DriveRecord> ReadDriveLogFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    DriveLogParser parser;
    constexpr qint64 kLongestLine = 64 * 1024; // twenty gauges and their events take far less
    while (!file.atEnd()) {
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
    if (!parser.sawHeader()) {
        if (error)
            *error = QStringLiteral("%1 is no drive log: it has no header line").arg(path);
        return std::nullopt;
    }
    return parser.take();
}

} // namespace vortana::drivelog
