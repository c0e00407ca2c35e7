/*
 * Writes a drive log's header and rows as CSV, the last column holding the events of that row.
 * Each row takes the gauges' current texts, then compares their levels with those of the row
 * before to find which warnings began or ended, and then lets the added sources append events of
 * their own. The levels carry over between calls, so one object serves one log, with its rows made
 * in order.
 */
#include "LogRowFormat.h"

#include "EngineGauges.h"
#include "GaugeState.h"

#include <algorithm>

namespace vortana::drivelog {

namespace {

// Anything but Critical reads as "warning", so callers rule out Normal first.
const char *levelName(Level level)
{
    return level == Level::Critical ? "critical" : "warning";
}

// A header's caption: all but the bracketed unit at its end.
QStringList captionsOf(const QList<Column> &columns)
{
    QStringList captions;
    for (const Column &column : columns) {
        const QString &header = column.header;
        const qsizetype open = header.lastIndexOf(QLatin1String(" ["));
        captions << (header.endsWith(u']') && open > 0 ? header.left(open) : header);
    }
    return captions;
}

} // namespace

void AppendCsvCell(QByteArray &line, QStringView text)
{
    // A row's cells are short numbers: plain ASCII is written straight onto
    // the line, where a text of its own per cell would cost more than the cell.
    const qsizetype start = line.size();
    const auto ascii = [](QChar c) { return c.unicode() < 0x80; };
    if (std::all_of(text.begin(), text.end(), ascii)) {
        line.resize(start + text.size());
        std::transform(text.begin(), text.end(), line.data() + start,
                       [](QChar c) { return static_cast<char>(c.unicode()); });
    } else {
        line += text.toUtf8();
    }
    // Scanning bytes is enough after UTF-8 encoding, as no byte of a multi-byte character equals
    // one of these ASCII marks.
    const QByteArrayView cell = QByteArrayView(line).sliced(start);
    const bool quoted = std::any_of(cell.begin(), cell.end(), [](char c) {
        return c == ',' || c == '"' || c == '\n' || c == '\r';
    });
    if (!quoted)
        return;
    // A copy, because cell points into line, which is cut back and rewritten below. The text a"b
    // ends up as "a""b".
    QByteArray inner = cell.toByteArray();
    inner.replace("\"", "\"\"");
    line.truncate(start);
    line += '"' + inner + '"';
}

QByteArray CsvCell(const QString &text)
{
    QByteArray cell;
    AppendCsvCell(cell, text);
    return cell;
}

// The captions and levels are built from m_columns, as the parameter has been moved from by then.
// Levels start at Normal, so a gauge already at warning gets its start event in the first row.
LogRowFormat::LogRowFormat(QList<Column> columns)
    : m_columns(std::move(columns)), m_captions(captionsOf(m_columns)),
      m_levels(m_columns.size(), Level::Normal)
{}

void LogRowFormat::addEvents(EventSource source)
{
    // Empty sources are dropped here, which lets row() call each one unchecked.
    if (source)
        m_sources.append(std::move(source));
}

QByteArray LogRowFormat::headerLine() const
{
    QByteArray header = "seconds";
    for (const Column &column : m_columns)
        header += ',' + CsvCell(column.header);
    header += ",events\n";
    return header;
}

// A gauge number of 0 means the column brings its own reading. The result can be null, which row()
// checks for.
const GaugeState *LogRowFormat::stateOf(const Column &column,
                                        const decode::EngineGauges &gauges) const
{
    return column.gauge != 0 ? gauges.gauge(column.gauge) : column.reading.data();
}

// The reference is to a buffer the next call overwrites, so a caller that keeps the row must copy
// it.
const QByteArray &LogRowFormat::row(double seconds, const decode::EngineGauges &gauges)
{
    m_line.resize(0); // keeps its buffer
    m_line += QByteArray::number(seconds, 'f', 3);
    for (const Column &column : std::as_const(m_columns)) {
        m_line += ',';
        const GaugeState *state = stateOf(column, gauges);
        // With no reading the cell stays empty but its comma is written, which keeps later cells
        // under their headers.
        if (state && state->Text() != kNoReadingText)
            AppendCsvCell(m_line, state->Text());
    }
    m_line += ',';
    m_events.clear();
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const GaugeState *state = stateOf(m_columns[i], gauges);
        // Without a state the last level stands, so a gauge that drops out for a while logs no
        // false end.
        const Level now = state ? state->level() : m_levels[i];
        if (now == m_levels[i])
            continue;
        const QString &caption = m_captions[i];
        // The old level ends before the new one starts: going from warning to critical gives
        // "COOLANT warning end", then "COOLANT critical start".
        if (m_levels[i] != Level::Normal)
            m_events
                << QStringLiteral("%1 %2 end").arg(caption, QLatin1String(levelName(m_levels[i])));
        if (now != Level::Normal)
            m_events << QStringLiteral("%1 %2 start").arg(caption, QLatin1String(levelName(now)));
        m_levels[i] = now;
    }
    for (const EventSource &source : std::as_const(m_sources))
        source(m_events);
    if (!m_events.isEmpty())
        AppendCsvCell(m_line, m_events.join(u';'));
    m_line += '\n';
    return m_line;
}

} // namespace vortana::drivelog
