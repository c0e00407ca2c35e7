/*
 * Drags a window by its handles. A press records where the pointer and the window were and arms
 * the drag. The first move with the left button alone held spends that arming on a system move; if
 * there is no window handle or the platform declines, this move and the later ones place the
 * window from the recorded press. A release, or a move with other buttons, ends the drag.
 */
#include "WindowDragger.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace vortana::skin {

WindowDragger::WindowDragger(QWidget *window) : QObject(window), m_window(window) {}

void WindowDragger::addHandle(QWidget *handle)
{
    handle->installEventFilter(this);
}

QPoint WindowDragger::keptOnDisplay(const QPoint &pointer) const
{
    // Measured from the press, not from the last move, so holding one move back leaves no drift in
    // the next: window at (100, 50), press at (120, 60), pointer at (150, 90) gives (130, 80).
    const QPoint wanted = m_windowAtPress + pointer - m_pressGlobal;
    // Without a window manager nothing brings back a window slid off the
    // display: it stays wholly on the display under the finger (or its own).
    QScreen *display = QGuiApplication::screenAt(pointer);
    if (!display)
        display = m_window->screen();
    if (!display)
        return wanted;
    const QRect area = display->availableGeometry();
    const QSize size = m_window->frameGeometry().size();
    // A window larger than the display keeps its top-left corner on it.
    const int right = area.x() + std::max(0, area.width() - size.width());
    // std::clamp needs its upper bound no lower than its lower one; the max with 0 ensures that.
    const int bottom = area.y() + std::max(0, area.height() - size.height());
    return {std::clamp(wanted.x(), area.x(), right), std::clamp(wanted.y(), area.y(), bottom)};
}

bool WindowDragger::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        m_armed = e->button() == Qt::LeftButton && e->buttons() == Qt::LeftButton;
        m_manual = false;
        m_pressGlobal = e->globalPosition().toPoint();
        m_windowAtPress = m_window->pos();
        break;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->buttons() != Qt::LeftButton) {
            m_armed = m_manual = false;
            break;
        }
        if (m_manual) {
            m_window->move(keptOnDisplay(e->globalPosition().toPoint()));
            break;
        }
        if (!m_armed)
            break;
        // Cleared before asking, so the platform is asked at most once per press.
        m_armed = false;
        QWindow *handle = m_window->windowHandle();
        if (handle && handle->startSystemMove())
            break;
        m_manual = true;
        m_window->move(keptOnDisplay(e->globalPosition().toPoint()));
        break;
    }
    case QEvent::MouseButtonRelease:
        m_armed = m_manual = false;
        break;
    default:
        break;
    }
    return false;
}

} // namespace vortana::skin
