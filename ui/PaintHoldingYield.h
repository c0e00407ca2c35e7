#pragma once

class QWidget;

namespace vortana::ui {

// The program's way of letting pending window events run from inside long work
// (a decoder between two registers, a drag that recomputes samples): posted
// events such as close requests are served at once, input and timers at least
// every kTurnSpacingMs while yields keep coming, but the paint requests of
// widgets that arrive meanwhile are held back and delivered again, one per
// window, once the outermost yield has returned and an event loop is about to
// wait. So the gauges a streamed frame changes are painted together in one
// pass, and flushed to the display once, right after the notification that
// completed the frame, instead of one paint and flush per register.
//
// Held requests lose nothing: the dirty regions stay with the window's repaint
// manager, which does not post another request while one is outstanding; the
// request delivered again paints them all. A window deleted meanwhile is
// skipped. A nested event loop (a modal dialog opened by a click served here)
// paints as usual, and so does a synchronous repaint made through RepaintNow().
void YieldHoldingPaints();
inline constexpr int kTurnSpacingMs = 5;

// Paints `widget` at once, also inside YieldHoldingPaints(): for work that
// blocks the event loop and must still show its progress.
void RepaintNow(QWidget &widget);

} // namespace vortana::ui
