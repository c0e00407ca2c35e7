#pragma once

#include <QEvent>
#include <QObject>

namespace vortana::test {

// Counts the paints the controls it filters get.
class PaintCounter final : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace vortana::test
