#pragma once

#include <QByteArray>

#include <memory>

namespace vortana {
struct LiveCodes;
struct LiveFrame;
} // namespace vortana

namespace vortana::web {

// A frame older than this is no longer live: every reading of it is stale.
inline constexpr qint64 kStaleMs = 1000;

bool FrameStale(const LiveFrame *frame, qint64 nowMs);

// The live object of /api/live and of every message of the page's socket:
// {"title", "stale", "ageMs", "critical", "gauges": [{"number", "caption",
// "unit", "text", "value", "level", "fill", "peak", "peakFill", "ageMs",
// "stale"}], "car": [the car's computed readings, in the same shape]}; without a
// frame, stale with no gauges.
QByteArray LiveJson(const LiveFrame *frame, qint64 nowMs);

// /api/codes: {"read", "identity", "lines", "readAt"}; before any reading, read
// false with no lines and readAt null.
QByteArray CodesJson(const LiveCodes *codes);

} // namespace vortana::web
