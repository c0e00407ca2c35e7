#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>

namespace vortana::screens {

// A picture box in pixel coordinates that takes its picture's size and reports
// the pointer in pixels from its top-left corner, for reading colours off it.
class PixelPicture : public QWidget
{
    Q_OBJECT
public:
    explicit PixelPicture(QWidget *parent = nullptr);

    // Loads a picture file; false when the file exists but cannot be read.
    bool loadPicture(const QString &path);
    const QImage &picture() const { return m_picture; }

    // The colour of the pixel at a position; none outside the box. A box
    // without a picture reads its own background.
    std::optional<QColor> pixelAt(const QPoint &pos) const;

signals:
    void pressed(QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons);
    void moved(QPoint pos, Qt::MouseButtons buttons);
    void released(QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
};

} // namespace vortana::screens
