#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace vortana::skin {

// Moves a frameless window while the left button alone is held over one of
// its handles (its background, its title). The window manager does the move
// where it can; where the platform has none (a car computer on eglfs or
// linuxfb, the offscreen platform) the window is moved by hand, and kept
// wholly on the display.
class WindowDragger : public QObject
{
    Q_OBJECT
public:
    explicit WindowDragger(QWidget *window);

    void addHandle(QWidget *handle);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPoint keptOnDisplay(const QPoint &pointer) const;

    QWidget *m_window;
    bool m_armed = false;  // left press seen on a handle
    bool m_manual = false; // moving by hand
    QPoint m_pressGlobal;
    QPoint m_windowAtPress;
};

} // namespace vortana::skin
