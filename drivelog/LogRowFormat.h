#pragma once

#include "GaugeLevels.h"

#include "GaugeState.h"
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace vortana::decode {
struct EngineGauges;
} // namespace vortana::decode

namespace vortana::drivelog {

// One column of a drive log and its header text ("COOLANT [C]"): either a
// gauge of the engine data screen, read from the gauges handed to each row,
// or a reading of its own (a computed reading, a GPS fix) held as a gauge's
// state, written and watched for levels exactly as a gauge is. A reading
// that has gone leaves its cells empty.
struct Column
{
    Column() = default;
    Column(int gauge, QString header) : gauge(gauge), header(std::move(header)) {}
    Column(QString header, const GaugeState *reading) : header(std::move(header)), reading(reading)
    {}

    int gauge = 0; // 1 to 20; 0 for a reading of its own
    QString header;
    QPointer<const GaugeState> reading;
};

// Adds the events of the row being written beyond the levels' ("0-100 km/h
// 7.42 s"); called once per row, after its cells.
using EventSource = std::function<void(QStringList &events)>;

// The lines of a drive log: a header line, then one line per row with the
// seconds, each column's shown number and, last, the events column: empty
// but in the rows where a column's level changed, which hold
// "<caption> <warning|critical> <start|end>" for each change, and the events
// of the sources, joined by ';' (a warning that turns critical:
// "X warning end;X critical start"). The drive log writes these lines; so does
// whatever else keeps rows in the same format.
//
// Columns go in this order: the gauges', the car's computed readings, GPS;
// a new kind appends its columns (and its event source) behind the others.
class LogRowFormat
{
public:
    explicit LogRowFormat(QList<Column> columns = {});

    void addEvents(EventSource source);

    const QList<Column> &columns() const { return m_columns; }
    // "seconds,<header>,...,events\n"
    QByteArray headerLine() const;
    // One row from the gauges and readings as they show now; a cell without a
    // reading ("N/A" or none) is empty. Levels are compared with the row
    // before (the first with all normal). The line stays valid until the next.
    const QByteArray &row(double seconds, const decode::EngineGauges &gauges);

private:
    const GaugeState *stateOf(const Column &column, const decode::EngineGauges &gauges) const;

    QList<Column> m_columns;
    QStringList m_captions; // the headers without their units, for the events
    QList<Level> m_levels;  // per column, as the last row left them
    QList<EventSource> m_sources;
    QByteArray m_line;    // reused from row to row
    QStringList m_events; // likewise
};

// One cell as CSV: quoted where it holds a comma, a quote or a line break.
QByteArray CsvCell(const QString &text);
// The same cell written at the end of `line`.
void AppendCsvCell(QByteArray &line, QStringView text);

} // namespace vortana::drivelog
