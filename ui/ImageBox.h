#pragma once

#include "ClickTracker.h"

#include <QPixmap>
#include <QWidget>

namespace vortana::ui {

// A picture control: draws its picture stretched to its own size, or takes the
// picture's size. Reports presses and releases with the button that caused
// them; a click is a left press released over the control.
class ImageBox : public QWidget
{
    Q_OBJECT
public:
    explicit ImageBox(QWidget *parent = nullptr);

    QPixmap picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);

    bool stretch() const { return m_stretch; }
    void setStretch(bool on);

signals:
    void pressed(Qt::MouseButton button, Qt::MouseButtons buttons);
    void released(Qt::MouseButton button, Qt::MouseButtons buttons);
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap m_picture;
    bool m_stretch = false;
    ClickTracker m_clicks;
};

} // namespace vortana::ui
