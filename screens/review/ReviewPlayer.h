#pragma once

#include "Capture.h"

#include <QString>

#include <memory>
#include <optional>

namespace vortana {
struct AppContext;
}
namespace vortana::drivelog {
struct DriveRecord;
}

namespace vortana::screens {

class frmEngine;

// The engine data screen made for a recorded drive, loaded and not yet shown,
// with everything the playback needs held by the screen itself; it pauses at
// the first sample. Nothing here opens a port.

// A drive log; its captions carry the units the log was written in.
frmEngine *OpenDriveReview(AppContext &app, std::shared_ptr<const drivelog::DriveRecord> record,
                           const QString &driveName);

// A capture that holds frames to play; none, with the reason, for one that
// cannot be read or holds no stream frame.
std::optional<capture::Capture> ReadPlayableCapture(const QString &path, QString *error = nullptr);

// A wire capture written with --record, each frame decoded by the program's own
// frame walk and decoders in the units stored on the main menu. Null, with the
// reason, when the file holds no frame.
frmEngine *OpenCaptureReplay(AppContext &app, const QString &path, QString *error = nullptr);
// The same for a capture already read (ReadPlayableCapture), named by its file's name.
frmEngine *OpenCaptureReplay(AppContext &app, const capture::Capture &replay, const QString &name);

} // namespace vortana::screens
