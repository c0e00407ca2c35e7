#pragma once

#include "DoctorReport.h"

#include <QtGlobal>

namespace vortana::doctor {

// What the doctor counted while it watched the stream, in bytes and on its clock.
struct StreamCounts
{
    qint64 read = 0;             // bytes taken from the channel while watching
    qint64 discarded = 0;        // bytes the receiver threw away meanwhile
    qint64 readAtFirst = 0;      // ... until the first whole frame
    qint64 discardedAtFirst = 0; // ... until the first whole frame
    qint64 underway = 0;         // bytes of a frame still coming when the watch ended
    qint64 startMs = 0;          // the watch began
    qint64 endMs = 0;            // the watch ended
    qint64 lastFrameMs = 0;      // the last whole frame came
    qint64 requestSentMs = 0;    // the request went out
};

// The stream step's lead-in, discarded bytes, silence and rate from the counts;
// step.frames and step.frameBytes are already set.
void TallyStream(StreamStep &step, const StreamCounts &counts);

} // namespace vortana::doctor
