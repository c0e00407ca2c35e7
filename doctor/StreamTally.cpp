#include "StreamTally.h"

namespace vortana::doctor {

void TallyStream(StreamStep &step, const StreamCounts &counts)
{
    step.seconds = double(counts.endMs - counts.startMs) / 1000.0;
    if (step.frames == 0) {
        step.leadInBytes = counts.read + counts.discarded;
        step.silentMs = counts.endMs - counts.startMs;
        return;
    }
    step.leadInBytes = counts.readAtFirst - step.frameBytes + counts.discardedAtFirst;
    step.discardedBytes = (counts.read - counts.readAtFirst) -
                          qint64(step.frames - 1) * step.frameBytes - counts.underway +
                          (counts.discarded - counts.discardedAtFirst);
    step.silentMs = counts.endMs - counts.lastFrameMs;
    // Every frame counted crossed the line after the request went out, so
    // frames over the time from the request to the last of them is never
    // more than the unit sent, however late the doctor took them. The rate
    // between the first and the last frame taken is no such measure: a
    // doctor held up for a moment (a busy computer) finds the frames that
    // came meanwhile waiting and takes them in one go, faster than any line.
    if (counts.lastFrameMs > counts.requestSentMs)
        step.framesPerSecond =
            step.frames * 1000.0 / double(counts.lastFrameMs - counts.requestSentMs);
    else
        step.framesPerSecond = step.frames / qMax(step.seconds, 0.001);
}

} // namespace vortana::doctor
