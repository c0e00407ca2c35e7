#pragma once

#include "AppState.h"

#include <QList>
#include <QString>

#include <vector>

namespace vortana::decode {
struct EngineGauges;
} // namespace vortana::decode
namespace vortana::drivelog {
struct DriveRecord;
}
namespace vortana::capture {
struct Capture;
}

namespace vortana::screens {

// A drive log's row on the gauges: each column's number as it was shown, with
// the bar where the number puts it; an empty cell shows "N/A" and the starting bar.
std::vector<double> DriveTimes(const drivelog::DriveRecord &record);
void ShowDriveRow(const drivelog::DriveRecord &record, qsizetype row,
                  const decode::EngineGauges &gauges);

// The frames of a wire capture, each with the registers its stream requested,
// to be decoded by the program's own frame walk and decoders.
struct CaptureFrames
{
    std::vector<double> times; // seconds from the first frame
    QList<QString> frames;     // hex text, as the receiver collects it
    QList<int> stream;         // index into requests, per frame
    QList<RegisterTables> requests;
};
CaptureFrames FramesOfCapture(const capture::Capture &replay);
void ShowCaptureFrame(const CaptureFrames &frames, qsizetype index, const UserChoices &units,
                      const decode::EngineGauges &gauges);

} // namespace vortana::screens
