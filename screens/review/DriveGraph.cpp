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
    const double band = double(height() - footer) / kPerPage;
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
                       .arg(info.header, drivelog::ReadingText(gauge.lowest, d),
                            drivelog::ReadingText(gauge.highest, d)));
        for (const drivelog::LogEvent &event : m_record->events) {
            if (event.column == column && event.start) {
                p.setPen(QPen(event.critical ? kCritical : kWarning, 2));
                p.drawLine(QPointF(x(event.seconds), area.top()),
                           QPointF(x(event.seconds), area.bottom()));
            }
        }
        for (const drivelog::BoundTime &over : gauge.overLevels) {
            p.setPen(QPen(over.bound.critical ? kCritical : kWarning, 1.5, Qt::DashLine));
            p.drawLine(QPointF(area.left(), y(over.bound.value)),
                       QPointF(area.right(), y(over.bound.value)));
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
    p.drawText(QRect(0, height() - footer, width(), footer), Qt::AlignCenter,
               QStringLiteral("TAP FOR MORE GAUGES  %1/%2").arg(m_page + 1).arg(pageCount()));
}

} // namespace vortana::screens
