#include "WindowDragger.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace vortana::skin {

WindowDragger::WindowDragger(QWidget *window) : QObject(window), m_window(window) {}

void WindowDragger::addHandle(QWidget *handle)
{
    handle->installEventFilter(this);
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
            m_window->move(m_windowAtPress + e->globalPosition().toPoint() - m_pressGlobal);
            break;
        }
        if (!m_armed)
            break;
        m_armed = false;
        QWindow *handle = m_window->windowHandle();
        if (handle && handle->startSystemMove())
            break;
        m_manual = true;
        m_window->move(m_windowAtPress + e->globalPosition().toPoint() - m_pressGlobal);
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
