#include "LinkVerdict.h"

namespace vortana::doctor {

namespace {
constexpr int kSilenceLimitMs = 1000;       // no whole frame for this long: the stream stopped
constexpr double kLineRateTolerance = 1.10; // more frames than this: not from one 9600 line
} // namespace

void JudgeLink(DoctorReport &report, bool codesOnly, bool paramsValid)
{
    QList<Failure> &failures = report.failures;
    const OpenStep &open = report.open;
    const WakeStep &wake = report.wake;
    const ScanStep &scan = report.scan;
    const StreamStep &stream = report.stream;

    bool bytesLost = true; // a step after the open failed for want of bytes
    if (!open.opened) {
        bytesLost = false;
        failures << open.failure.value_or(Failure::OpenFailed);
    } else if (!wake.ok) {
        if (report.interrupted)
            failures << Failure::Interrupted;
        else if (!paramsValid)
            failures << Failure::BadParameters;
        else if (wake.sent.size() < 3)
            failures << Failure::LineDropped;
        else if (!wake.lateReply.isEmpty() && wake.lateReply.contains(char(wake.expected)))
            failures << Failure::LateAnswer;
        else if (wake.reply.isEmpty() || wake.echoOnly)
            failures << Failure::NoAnswer;
        else
            failures << Failure::WrongAnswer;
    } else if (codesOnly) {
        const CodesStep &codes = report.codes;
        // Ctrl+C at the question ends the run with nothing erased: not a link that works.
        if (!codes.read || (codes.clearConfirmed && !codes.cleared) ||
            (report.interrupted && codes.clearAsked && !codes.clearConfirmed))
            failures << (report.interrupted ? Failure::Interrupted
                         : codes.read && codes.clearConfirmed && !codes.codes.isEmpty()
                             ? Failure::CodesKept
                             : Failure::NoCodes);
    } else if (!scan.completed) {
        failures << (report.interrupted ? Failure::Interrupted : Failure::LineDropped);
    } else if (scan.offered.isEmpty()) {
        failures << Failure::NoRegisters;
    } else if (stream.frames == 0) {
        if (report.interrupted)
            failures << Failure::Interrupted;
        else if (stream.reopenFailure)
            failures << *stream.reopenFailure;
        else if (stream.frameBytes > 0 && stream.requested.isEmpty())
            // Offered registers that nothing reads leave the screen as empty as none.
            failures << Failure::NoRegisters;
        else
            failures << (stream.lineDropped ? Failure::LineDropped : Failure::NoStream);
    } else {
        const bool bytesMissing = stream.discardedBytes > 0 || stream.wrongLengthFrames > 0;
        if (bytesMissing ||
            stream.framesPerSecond > stream.lineFramesPerSecond * kLineRateTolerance)
            failures << Failure::GarbledStream;
        // Bytes another reader took also show as a line that seems to hang up: the
        // driver says bytes wait, and the read finds none.
        bytesLost = bytesMissing || stream.framesPerSecond < stream.lineFramesPerSecond / 2 ||
                    stream.lineDropped;
        if (stream.lineDropped || (!report.interrupted && stream.silentMs > kSilenceLimitMs))
            failures << Failure::LineDropped;
    }
    // A second reader shows as bytes that never came: a missing answer, a
    // stream that stalls, frames cut short. Named only where the link failed so.
    if (bytesLost && !open.otherHolders.isEmpty() && !report.interrupted)
        failures << Failure::SecondReader;
}

} // namespace vortana::doctor
