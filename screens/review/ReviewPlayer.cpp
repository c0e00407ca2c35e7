/*
 * Turns a drive log or a wire capture into an engine data screen that plays it back. The data goes
 * into a ReviewHolder that becomes a child of the screen. A Playback gets the sample times and a
 * callback, and the callback writes the requested row or frame into the holder's gauges, which the
 * screen was built on. makeReview comes before Load, and the finished screen goes back to the
 * caller.
 */
#include "ReviewPlayer.h"

#include "AppContext.h"
#include "Capture.h"
#include "CarPage.h"
#include "DriveLevels.h"
#include "DriveLogReader.h"
#include "EngineGauges.h"
#include "Playback.h"
#include "PlaybackSources.h"
#include "StoredChoices.h"
#include "frmEngine.h"

#include <QFileInfo>

namespace vortana::screens {

namespace {

// What a review's screen keeps alive: the gauge slots its playback writes and
// the drive it plays. A child of the screen, so it goes with it.
struct ReviewHolder : QObject
{
    decode::EngineGauges gauges;
    std::shared_ptr<const drivelog::DriveRecord> record;
    CaptureFrames capture;
};

UserChoices unitsOf(bool english)
{
    UserChoices units;
    SetUnits(units, english);
    return units;
}

frmEngine *open(AppContext &app, ReviewHolder *holder, std::vector<double> times,
                std::function<void(qsizetype)> apply, const QString &name, const UserChoices &units)
{
    // The screen is given the address of the holder's gauges, so the holder must exist first. It
    // is parented right after, and as a child it is deleted only once frmEngine's own destructor
    // has run.
    auto *engine = new frmEngine(app, nullptr, &holder->gauges);
    holder->setParent(engine);
    auto *playback = new Playback(std::move(times), std::move(apply), engine);
    engine->makeReview(name, playback, units);
    engine->Load();
    return engine;
}

} // namespace

frmEngine *OpenDriveReview(AppContext &app, std::shared_ptr<const drivelog::DriveRecord> record,
                           const QString &driveName)
{
    if (!record)
        return nullptr;
    auto *holder = new ReviewHolder;
    // The holder shares the record, so playback keeps its data when the caller moves on to another
    // drive.
    holder->record = std::move(record);
    const bool english = drivelog::RecordedInEnglish(*holder->record);
    const bool car = CarPage::HasCarColumns(*holder->record);
    auto *engine = new frmEngine(app, nullptr, &holder->gauges);
    holder->setParent(engine);
    // Copied into the callback, which then needs nothing of app when it shows a row.
    const QString localIni = app.state.skin.LocalIniPath;
    auto *playback = new Playback(
        DriveTimes(*holder->record),
        [holder, engine, english, localIni](qsizetype row) {
            ShowDriveRow(*holder->record, row, holder->gauges);
            // makeCarReview is called only for a log with car columns, so the page is tested on
            // each row.
            if (CarPage *page = engine->carPage())
                page->showLogged(*holder->record, row, english, localIni);
        },
        engine);
    engine->makeReview(driveName, playback, unitsOf(english));
    if (car)
        engine->makeCarReview();
    engine->Load();
    return engine;
}

std::optional<capture::Capture> ReadPlayableCapture(const QString &path, QString *error)
{
    std::optional<capture::Capture> replay = capture::ReadCaptureFile(path, error);
    if (replay && replay->frameCount() == 0) {
        if (error)
            *error = QStringLiteral("%1 holds no stream frame to play").arg(path);
        return std::nullopt;
    }
    return replay;
}

frmEngine *OpenCaptureReplay(AppContext &app, const capture::Capture &replay, const QString &name)
{
    auto *holder = new ReviewHolder;
    holder->capture = FramesOfCapture(replay);
    const UserChoices units = unitsOf(ReadStoredChoices(app.home).english);
    // The times are passed by value, a copy for the Playback, while the holder keeps the frames
    // the callback reads.
    return open(
        app, holder, holder->capture.times,
        [holder, units](qsizetype frame) {
            ShowCaptureFrame(holder->capture, frame, units, holder->gauges);
        },
        name, units);
}

frmEngine *OpenCaptureReplay(AppContext &app, const QString &path, QString *error)
{
    const std::optional<capture::Capture> replay = ReadPlayableCapture(path, error);
    return replay ? OpenCaptureReplay(app, *replay, QFileInfo(path).fileName()) : nullptr;
}

} // namespace vortana::screens
