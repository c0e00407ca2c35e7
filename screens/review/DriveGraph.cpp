/*
 * Draws the gauges of a recorded drive as stacked graphs over one shared time axis, a page at a
 * time, with a tap turning the page. Only columns with readings take part, and the pages are cut
 * from that list each time it is asked for. Painting splits the height into equal bands, then
 * draws each gauge's frame, marks, events and levels before its trace, so the trace lies on top.
 * Every gauge uses the same length, which keeps a moment at the same x in all of them.
 */
#include "DriveGraph.h"

#include "DrivePresentation.h"
#include "GaugeLevels.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vortana::screens {

namespace {
const QColor kWarning(kWarningColour.red, kWarningColour.green, kWarningColour.blue);
const QColor kCritical(kCriticalColour.red, kCriticalColour.green, kCriticalColour.blue);

// The minutes under the graphs, each centred on its time and kept inside the row.
void paintTimeAxis(QPainter &p, const QFontMetrics &metrics, const QRectF &row, double length)
{
    const double left = row.left(), right = row.right();
    // A step of zero must end the loop, which would otherwise never advance.
    const double step = drivelog::MinutesBetweenMarks(length);
    const auto minuteX = [&](double m) { return left + m * 60 / length * (right - left); };
    // The small allowance keeps the last mark when the length is a whole number of steps but
    // rounding puts it a hair beyond. In a 600 s drive on a row 300 pixels wide, minute 5 lands
    // 150 pixels from the left.
    for (double m = 0; step > 0 && m * 60 <= length + 1e-9; m += step) {
        const QString mark = QString::number(m);
        const double w = metrics.horizontalAdvance(mark);
        const double at = std::clamp(minuteX(m) - w / 2, left, right - w);
        p.drawText(QPointF(at, row.top() + metrics.ascent()), mark);
    }
    p.drawText(row, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("MIN"));
}

} // namespace

DriveGraph::DriveGraph(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DriveGraph::setDrive(const drivelog::DriveRecord *record,
                          const drivelog::DriveSummary *summary)
{
    // Only the pointers are kept, so the record and the summary must outlive their use here, until
    // another drive or null is set. The page goes back to the first because the new drive may have
    // fewer.
    m_record = record;
    m_summary = summary;
    m_page = 0;
    update();
}

void DriveGraph::setColors(const QColor &back, const QColor &trace, const QColor &text)
{
    m_back = back;
    m_trace = trace;
    m_text = text;
    update();
}

QList<int> DriveGraph::columnsWithReadings() const
{
    QList<int> columns;
    if (!m_record || !m_summary)
        return columns;
    for (const drivelog::GaugeSummary &gauge : m_summary->gauges) {
        if (gauge.readings > 0)
            columns.append(gauge.column);
    }
    return columns;
}

int DriveGraph::pageCount() const
{
    const int n = int(columnsWithReadings().size());
    // Rounds up, so a partly filled page counts: with three to a page, seven gauges would need (7
    // + 2) / 3 = 3 pages. The minimum of one also keeps nextPage from dividing by zero.
    return std::max(1, (n + kPerPage - 1) / kPerPage);
}

QList<int> DriveGraph::shownColumns() const
{
    return columnsWithReadings().mid(m_page * kPerPage, kPerPage);
}

void DriveGraph::nextPage()
{
    m_page = (m_page + 1) % pageCount();
    update();
}

void DriveGraph::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the widget leaves the page as it is, so a press can be called off by
    // sliding away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        nextPage();
}

// One gauge's plot: where its times and values land on the widget.
struct DriveGraph::Plot
{
    QRectF area;
    double length, v0, v1;
    double x(double t) const { return area.left() + t / length * area.width(); }
    // Widget y grows downwards, so values are measured up from the bottom: with a span of 0 to 100
    // and a height of 200, the value 25 lies 50 pixels above it. The span must not be empty, as
    // its width is the divisor.
    double y(double v) const { return area.bottom() - (v - v0) / (v1 - v0) * area.height(); }
};

void DriveGraph::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_back);
    const QList<int> columns = shownColumns();
    QFont font = this->font();
    font.setPixelSize(std::max(9, height() / 22));
    p.setFont(font);
    const QFontMetrics metrics(font);
    // A missing summary ends here too, since it yields no columns; paintGauge can therefore use
    // both pointers without checking them.
    if (columns.isEmpty() || !m_record) {
        p.setPen(m_text);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("NO READINGS"));
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    const int footer = metrics.height() + 2;
    // The time axis under the graphs, in minutes: they share it.
    const int axis = metrics.height() + 2;
    // Divided by the full page size, not by the gauges shown, so graphs keep their height on a
    // short last page and the axis stays in place.
    const double band = double(height() - footer - axis) / kPerPage;
    // A drive of no length, such as a single sample, would otherwise divide by zero when times are
    // placed.
    const double length = std::max(m_record->length(), 1e-3);
    const int left = 4, right = width() - 4;
    for (int i = 0; i < columns.size(); ++i) {
        const QRectF area(left, i * band + metrics.height() + 2, right - left,
                          band - metrics.height() - 6);
        paintGauge(p, columns[i], area, QPointF(left, i * band + metrics.ascent()), length,
                   metrics);
    }
    p.setPen(m_text);
    paintTimeAxis(p, metrics, QRectF(left, kPerPage * band, right - left, axis), length);
    p.drawText(QRect(0, height() - footer, width(), footer), Qt::AlignCenter,
               QStringLiteral("TAP FOR MORE GAUGES  %1/%2").arg(m_page + 1).arg(pageCount()));
}

// A gauge's frame, title, minute marks, events, levels and trace.
void DriveGraph::paintGauge(QPainter &p, int column, const QRectF &area, const QPointF &titleAt,
                            double length, const QFontMetrics &metrics) const
{
    // The column number is used as an index into both the summary and the record, so the summary
    // must hold its gauges in column order with none left out.
    const drivelog::GaugeSummary &gauge = m_summary->gauges[column];
    const drivelog::ValueSpan span = drivelog::GraphSpan(gauge);
    const Plot plot{area, length, span.low, span.high};

    p.setPen(QPen(m_text, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(area);
    const drivelog::LogColumn &info = m_record->columns[column];
    const int d = info.decimals;
    p.drawText(titleAt,
               QStringLiteral("%1   %2 .. %3")
                   .arg(drivelog::ColumnTitle(info), drivelog::ReadingText(gauge.lowest, d),
                        drivelog::ReadingText(gauge.highest, d)));
    // The minutes' marks, faint, so the trace reads over them.
    QColor grid = m_text;
    grid.setAlphaF(0.3);
    p.setPen(QPen(grid, 1, Qt::DotLine));
    const double step = drivelog::MinutesBetweenMarks(length);
    // Starts one step in and stops short of the length, because the frame already draws a line at
    // both ends.
    for (double m = step; step > 0 && m * 60 < length; m += step)
        p.drawLine(QPointF(plot.x(m * 60), area.top()), QPointF(plot.x(m * 60), area.bottom()));
    for (const drivelog::LogEvent &event : m_record->events) {
        // Only the start of an event is marked, so its end adds no second line.
        if (event.column == column && event.start) {
            p.setPen(QPen(event.critical ? kCritical : kWarning, 2));
            p.drawLine(QPointF(plot.x(event.seconds), area.top()),
                       QPointF(plot.x(event.seconds), area.bottom()));
        }
    }
    paintLevels(p, gauge, plot, d, metrics);
    paintTrace(p, column, plot);
}

void DriveGraph::paintLevels(QPainter &p, const drivelog::GaugeSummary &gauge, const Plot &plot,
                             int decimals, const QFontMetrics &metrics) const
{
    const QRectF &area = plot.area;
    QList<QRectF> labels; // the level values drawn, which the next keeps clear of
    for (const drivelog::BoundTime &over : gauge.overLevels) {
        const QColor colour = over.bound.critical ? kCritical : kWarning;
        p.setPen(QPen(colour, 1.5, Qt::DashLine));
        const double at = plot.y(over.bound.value);
        p.drawLine(QPointF(area.left(), at), QPointF(area.right(), at));
        // Its value at the right end, in the text colour on a patch of the back, so
        // it reads whatever crosses it there.
        const QString value = drivelog::ReadingText(over.bound.value, decimals);
        QRectF box(0, 0, metrics.horizontalAdvance(value) + 6, metrics.height());
        box.moveCenter(QPointF(area.right() - box.width() / 2 - 2, at));
        // A level close to the top or bottom, or outside the span, still gets its label within the
        // frame, though then not centred on its line.
        box.moveTop(std::clamp(box.top(), area.top() + 1, area.bottom() - box.height()));
        // A label that would cover an earlier one moves left by its own width and a gap of 4 until
        // it is clear. The check on the left edge ends the search when room runs out, and the
        // label then stays where it is even if it overlaps.
        while (std::any_of(labels.begin(), labels.end(),
                           [&](const QRectF &drawn) { return drawn.intersects(box); }) &&
               box.left() > area.left() + box.width())
            box.translate(-box.width() - 4, 0);
        labels << box;
        p.fillRect(box, m_back);
        p.setPen(QPen(colour, 1));
        p.drawRect(box);
        p.setPen(m_text);
        p.drawText(box, Qt::AlignCenter, value);
    }
}

// One point per pixel column at most: its lowest and highest, so spikes stay.
void DriveGraph::paintTrace(QPainter &p, int column, const Plot &plot) const
{
    QPainterPath path;
    bool open = false;
    // At least one column is asked for, even when the plot is less than a pixel wide.
    const int columnsWide = std::max(1, int(plot.area.width()));
    for (const drivelog::TraceSpan &span :
         drivelog::ThinTrace(*m_record, column, plot.length, columnsWide)) {
        // A break lifts the pen: the next span starts with a move, so no line is drawn across the
        // gap as if there had been readings.
        if (span.broken) {
            open = false;
            continue;
        }
        // Half a pixel puts the point in the middle of its pixel column.
        const double at = plot.area.left() + span.index + 0.5;
        if (!open)
            path.moveTo(at, plot.y(span.low));
        else
            path.lineTo(at, plot.y(span.low));
        // Each span adds an upright from its lowest to its highest value, and the path then runs
        // on to the next span's lowest. A span from 20 to 35 thus shows its full height within one
        // column.
        path.lineTo(at, plot.y(span.high));
        open = true;
    }
    p.setPen(QPen(m_trace, 2));
    p.drawPath(path);
}

} // namespace vortana::screens
