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

} // namespace

DriveGraph::DriveGraph(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DriveGraph::setDrive(const drivelog::DriveRecord *record,
                          const drivelog::DriveSummary *summary)
{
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
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        nextPage();
}

void DriveGraph::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_back);
    const QList<int> columns = shownColumns();
    QFont font = this->font();
    font.setPixelSize(std::max(9, height() / 22));
    p.setFont(font);
    const QFontMetrics metrics(font);
    if (columns.isEmpty() || !m_record) {
        p.setPen(m_text);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("NO READINGS"));
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    const int footer = metrics.height() + 2;
    // The time axis under the graphs, in minutes: they share it.
    const int axis = metrics.height() + 2;
    const double band = double(height() - footer - axis) / kPerPage;
    const double length = std::max(m_record->length(), 1e-3);
    const int left = 4, right = width() - 4;
    for (int i = 0; i < columns.size(); ++i) {
        const int column = columns[i];
        const drivelog::GaugeSummary &gauge = m_summary->gauges[column];
        const QRectF area(left, i * band + metrics.height() + 2, right - left,
                          band - metrics.height() - 6);
        const drivelog::ValueSpan span = drivelog::GraphSpan(gauge);
        const double v0 = span.low, v1 = span.high;
        const auto x = [&](double t) { return area.left() + t / length * area.width(); };
        const auto y = [&](double v) {
            return area.bottom() - (v - v0) / (v1 - v0) * area.height();
        };

        p.setPen(QPen(m_text, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(area);
        const drivelog::LogColumn &info = m_record->columns[column];
        const int d = info.decimals;
        p.drawText(QPointF(left, i * band + metrics.ascent()),
                   QStringLiteral("%1   %2 .. %3")
                       .arg(drivelog::ColumnTitle(info), drivelog::ReadingText(gauge.lowest, d),
                            drivelog::ReadingText(gauge.highest, d)));
        // The minutes' marks, faint, so the trace reads over them.
        QColor grid = m_text;
        grid.setAlphaF(0.3);
        p.setPen(QPen(grid, 1, Qt::DotLine));
        const double step = drivelog::MinutesBetweenMarks(length);
        for (double m = step; step > 0 && m * 60 < length; m += step)
            p.drawLine(QPointF(x(m * 60), area.top()), QPointF(x(m * 60), area.bottom()));
        for (const drivelog::LogEvent &event : m_record->events) {
            if (event.column == column && event.start) {
                p.setPen(QPen(event.critical ? kCritical : kWarning, 2));
                p.drawLine(QPointF(x(event.seconds), area.top()),
                           QPointF(x(event.seconds), area.bottom()));
            }
        }
        QList<QRectF> labels; // the level values drawn, which the next keeps clear of
        for (const drivelog::BoundTime &over : gauge.overLevels) {
            const QColor colour = over.bound.critical ? kCritical : kWarning;
            p.setPen(QPen(colour, 1.5, Qt::DashLine));
            const double at = y(over.bound.value);
            p.drawLine(QPointF(area.left(), at), QPointF(area.right(), at));
            // Its value at the right end, in the text colour on a patch of the back, so
            // it reads whatever crosses it there.
            const QString value = drivelog::ReadingText(over.bound.value, d);
            QRectF box(0, 0, metrics.horizontalAdvance(value) + 6, metrics.height());
            box.moveCenter(QPointF(area.right() - box.width() / 2 - 2, at));
            box.moveTop(std::clamp(box.top(), area.top() + 1, area.bottom() - box.height()));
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
        // One point per pixel column at most: its lowest and highest, so spikes stay.
        QPainterPath path;
        bool open = false;
        const int columnsWide = std::max(1, int(area.width()));
        for (const drivelog::TraceSpan &span :
             drivelog::ThinTrace(*m_record, column, length, columnsWide)) {
            if (span.broken) {
                open = false;
                continue;
            }
            const double at = area.left() + span.index + 0.5;
            if (!open)
                path.moveTo(at, y(span.low));
            else
                path.lineTo(at, y(span.low));
            path.lineTo(at, y(span.high));
            open = true;
        }
        p.setPen(QPen(m_trace, 2));
        p.drawPath(path);
    }
    p.setPen(m_text);
    const double step = drivelog::MinutesBetweenMarks(length);
    const double axisTop = kPerPage * band;
    const auto minuteX = [&](double m) { return left + m * 60 / length * (right - left); };
    for (double m = 0; step > 0 && m * 60 <= length + 1e-9; m += step) {
        const QString mark = QString::number(m);
        const double w = metrics.horizontalAdvance(mark);
        const double at = std::clamp(minuteX(m) - w / 2, double(left), right - w);
        p.drawText(QPointF(at, axisTop + metrics.ascent()), mark);
    }
    p.drawText(QRectF(left, axisTop, right - left, axis), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("MIN"));
    p.drawText(QRect(0, height() - footer, width(), footer), Qt::AlignCenter,
               QStringLiteral("TAP FOR MORE GAUGES  %1/%2").arg(m_page + 1).arg(pageCount()));
}

} // namespace vortana::screens
