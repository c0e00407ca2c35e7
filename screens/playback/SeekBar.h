#pragma once

#include <QColor>
#include <QWidget>

namespace vortana::screens {

// The bar a finger moves a drive by: a press or a drag anywhere on it asks for
// that place of the drive; it shows how far the drive has played and the time.
// The time stands on a plate of its own in the middle, in black or white,
// whichever reads better on it; the fill and the position marker show above
// and below the plate, never across the time. A change repaints only what it
// moves: the stretch between the old fill and the new, and the plate when the
// time's text changes (once a second at x1).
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
    // Of black and white, the one that stands out more on a plate of that colour:
    // never less than 4.5 : 1.
    static QColor inkOn(const QColor &plate);

    // Where the time stands and the marker, as painted now.
    QRect plateRect() const;
    QRect markerRect() const;
    static constexpr int kMarkerWidth = 4;

signals:
    void seekRequested(double fraction);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void seekTo(double x);
    int filledWidth() const;
    QFont timeFont() const;
    QRect plateFor(const QString &text) const;

    double m_position = 0;
    double m_length = 0;
    QColor m_track{40, 40, 44};
    QColor m_fill{230, 150, 30};
    QColor m_text{235, 235, 235};
    // What the pixels show, to tell a change which of them it moves.
    int m_shownFilled = 0;
    QString m_shownText;
};

} // namespace vortana::screens
