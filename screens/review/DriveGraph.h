#pragma once

#include "DriveLogReader.h"
#include "DriveSummary.h"

#include <QColor>
#include <QWidget>

class QPainter;

namespace vortana::screens {

// Chosen gauges of a drive over its time, stacked: each trace with its levels
// as dashed lines and the moments a warning or critical level was reached as
// uprights. A tap shows the next gauges, so every one is reached by touch.
class DriveGraph : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPerPage = 4;

    explicit DriveGraph(QWidget *parent = nullptr);

    void setDrive(const drivelog::DriveRecord *record, const drivelog::DriveSummary *summary);
    void setColors(const QColor &back, const QColor &trace, const QColor &text);
    void nextPage();
    int page() const { return m_page; }
    int pageCount() const;
    // The columns shown now, in order.
    QList<int> shownColumns() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Plot;
    QList<int> columnsWithReadings() const;
    void paintGauge(QPainter &p, int column, const QRectF &area, const QPointF &titleAt,
                    double length, const QFontMetrics &metrics) const;
    void paintLevels(QPainter &p, const drivelog::GaugeSummary &gauge, const Plot &plot,
                     int decimals, const QFontMetrics &metrics) const;
    void paintTrace(QPainter &p, int column, const Plot &plot) const;

    const drivelog::DriveRecord *m_record = nullptr;
    const drivelog::DriveSummary *m_summary = nullptr;
    int m_page = 0;
    QColor m_back{20, 20, 22};
    QColor m_trace{230, 150, 30};
    QColor m_text{220, 220, 220};
};

} // namespace vortana::screens
