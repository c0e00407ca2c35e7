#pragma once

#include <QColor>
#include <QWidget>

namespace vortana::screens {

// The bar a finger moves a drive by: a press or a drag anywhere on it asks for
// that place of the drive; it shows how far the drive has played and the time.
class SeekBar : public QWidget
{
    Q_OBJECT
public:
    explicit SeekBar(QWidget *parent = nullptr);

    void setPosition(double seconds, double length);
    void setColors(const QColor &track, const QColor &fill, const QColor &text);
    double fraction() const { return m_length > 0 ? m_position / m_length : 0.0; }

    // "1:05 / 12:40".
    static QString timeText(double seconds, double length);

signals:
    void seekRequested(double fraction);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void seekTo(double x);

    double m_position = 0;
    double m_length = 0;
    QColor m_track{40, 40, 44};
    QColor m_fill{230, 150, 30};
    QColor m_text{235, 235, 235};
};

} // namespace vortana::screens
