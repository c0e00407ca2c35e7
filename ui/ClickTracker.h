#pragma once

#include <QMouseEvent>
#include <QRect>

namespace vortana::ui {

// Turns presses and releases into clicks: a left press released over the control.
class ClickTracker
{
public:
    void press(const QMouseEvent *event)
    {
        if (event->button() == Qt::LeftButton)
            m_leftDown = true;
    }

    // True when this release completes a click within area.
    bool release(const QMouseEvent *event, const QRect &area)
    {
        if (event->button() != Qt::LeftButton)
            return false;
        const bool click = m_leftDown && area.contains(event->position().toPoint());
        m_leftDown = false;
        return click;
    }

private:
    bool m_leftDown = false;
};

} // namespace vortana::ui
