#include "PaintHoldingYield.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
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
    // Since the system was last polled for events: by a yield, or by the
    // event loop whose poll raised the socket notification being served.
    QElapsedTimer sinceTurn;
    // Hands the held requests back once the event loop runs outside every
    // yield: when an event loop is about to wait, that is right after the
    // notification that ran the yields, or else from a zero timer (a caller
    // that only processes events never lets the loop wait). Not a posted
    // event: that would be delivered inside the next register's yield.
    QTimer releaser;

    PaintHold()
    {
        releaser.setSingleShot(true);
        releaser.setInterval(0);
        QObject::connect(&releaser, &QTimer::timeout, this, [this] { releaseOutsideYields(); });
        if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
            QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                             [this] { releaseOutsideYields(); });
    }

    void releaseOutsideYields()
    {
        if (depth > 0 || held.empty())
            return; // inside a yield: the yield's end asks again
        releaser.stop();
        release();
    }

    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::SockAct) {
            sinceTurn.start();
            return false;
        }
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
        // Delivered here rather than posted again: the loop is about to wait
        // (or a zero timer runs), so nothing else is due first, and a posted
        // request would cost one more wake-up of the loop.
        for (const QPointer<QWidget> &w : widgets) {
            if (!w)
                continue;
            QEvent request(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(w, &request);
        }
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

void YieldHoldingPaints()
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
    // Posted events (a close request, a queued call, a paint request) are
    // served by every yield; asking the system for input, timers and the
    // channel's bytes costs a system call, so it is done at most every
    // kTurnSpacingMs: not at all inside a frame the event loop has just
    // read, never once per register.
    if (h.sinceTurn.isValid() && h.sinceTurn.elapsed() < kTurnSpacingMs) {
        QCoreApplication::sendPostedEvents();
        return;
    }
    QCoreApplication::processEvents();
    h.sinceTurn.start();
}

void RepaintNow(QWidget &widget)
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
