#include "PaintHoldingYield.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace vortana::ui {

namespace {

// All on the UI thread: the yield, the repaints and the event delivery.
class PaintHold final : public QObject
{
public:
    int depth = 0;         // yields running, nested ones included
    int loopLevel = 0;     // the event loop level the outermost yield runs in
    int repaintingNow = 0; // synchronous repaints in progress
    std::vector<QPointer<QWidget>> held;
    // Hands the held requests back once the event loop runs outside every
    // yield. A zero timer, not a posted event: a posted event would be
    // delivered (and wake the loop) inside the next register's yield.
    QTimer releaser;

    PaintHold()
    {
        releaser.setSingleShot(true);
        releaser.setInterval(0);
        QObject::connect(&releaser, &QTimer::timeout, this, [this] {
            if (depth > 0)
                return; // inside a yield: the yield's end asks again
            release();
        });
    }

    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (depth == 0 || event->type() != QEvent::UpdateRequest || repaintingNow > 0 ||
            !receiver->isWidgetType())
            return false;
        // A nested event loop waits for its paints; only the yield's own
        // round of events is held back.
        if (QThread::currentThread()->loopLevel() != loopLevel)
            return false;
        auto *widget = static_cast<QWidget *>(receiver);
        for (const QPointer<QWidget> &w : held)
            if (w == widget)
                return true;
        held.emplace_back(widget);
        return true;
    }

    void release()
    {
        std::vector<QPointer<QWidget>> widgets;
        widgets.swap(held);
        for (const QPointer<QWidget> &w : widgets)
            if (w)
                QCoreApplication::postEvent(w, new QEvent(QEvent::UpdateRequest),
                                            Qt::LowEventPriority);
    }
};

PaintHold &hold()
{
    // Filters every event the application delivers, so it does nothing unless
    // a yield runs; installed once, on first use.
    static PaintHold *instance = [] {
        auto *h = new PaintHold;
        h->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(h);
        return h;
    }();
    return *instance;
}

} // namespace

void yieldHoldingPaints()
{
    if (!QCoreApplication::instance())
        return;
    PaintHold &h = hold();
    if (h.depth == 0)
        h.loopLevel = QThread::currentThread()->loopLevel();
    struct Depth
    {
        PaintHold &h;
        explicit Depth(PaintHold &hold) : h(hold) { ++h.depth; }
        ~Depth()
        {
            if (--h.depth == 0 && !h.held.empty() && !h.releaser.isActive())
                h.releaser.start();
        }
    } inside(h);
    QCoreApplication::processEvents();
}

void repaintNow(QWidget &widget)
{
    if (!QCoreApplication::instance()) {
        widget.repaint();
        return;
    }
    PaintHold &h = hold();
    ++h.repaintingNow;
    struct Done
    {
        PaintHold &h;
        ~Done() { --h.repaintingNow; }
    } done{h};
    widget.repaint();
}

} // namespace vortana::ui
