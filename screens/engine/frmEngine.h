#pragma once

#include "AppState.h"
#include "Playback.h"
#include "Screen.h"
#include "StreamWatch.h"

#include <QPointer>
#include <QTimer>

namespace vortana {
class SerialLink;
struct EngineGauges;
} // namespace vortana

namespace vortana::ui {
class BarGauge;
class ImageBox;
class ShapeFrame;
class SkinLabel;
} // namespace vortana::ui

namespace vortana::screens {

class SeekBar;

// The live display: twenty gauges fed by the stream, a frame around them and
// CLOSE. Closing takes two rounds: the first request stops the stream (0x30 on
// the data menu's stream channel, which is then closed) and is refused; 200 ms
// later the screen closes itself and the data menu comes back (closed()).
class frmEngine : public ui::Screen
{
    Q_OBJECT
public:
    static constexpr int kUnloadDelayMs = 200;

    // streamLink is the data menu's channel the stream runs on; gauges are the
    // slots the decoders write, filled here and emptied when the screen closes.
    frmEngine(AppContext &app, SerialLink *streamLink, EngineGauges *gauges,
              QWidget *parent = nullptr);
    ~frmEngine() override;

    // The load sequence: layout pass, skins, layout pass, colours, the unit
    // suffixes and the size rule of the 500x300 resolution.
    void Load();

    void LoadINISettings() override;
    // The layout pass and the size rule of the 500x300 resolution.
    void LayOutAgain() override;

    ui::BarGauge *ProgressBar(int number) const; // 1 to 20
    ui::SkinLabel *Label1(int index) const;      // 0 to 19
    ui::ShapeFrame *Shape1() const { return m_shape1; }
    ui::SkinLabel *lblCaption() const { return m_lblCaption; }

    // The stream was requested: from now on, a second without a whole frame
    // marks the title ("ENGINE - NO DATA") until the next frame comes.
    void watchStream();
    void frameArrived();
    bool showsNoData() const { return m_watch.stale(); }
    static QString noDataTitle(const QString &title);

    // A recorded drive played on these gauges instead of the stream: the title
    // says it is a review and of which drive, and a play bar (play and pause,
    // x1/x4/x16, a seek bar moved by touch) sits beside CLOSE. No port is
    // touched. Call before Load; the playback is the caller's and outlives it.
    // units are the drive's, for the captions' suffixes.
    void makeReview(const QString &driveName, Playback *playback, const UserChoices &units);
    static QString reviewTitle(const QString &driveName);
    bool isReview() const { return m_playback != nullptr; }
    SeekBar *seekBar() const { return m_seek; }
    ui::SkinLabel *playCaption() const { return m_playCaption; }
    ui::SkinLabel *speedCaption() const { return m_speedCaption; }

protected:
    bool QueryUnload() override;

private:
    void buildControls();
    void releaseGauges();
    void showPlayback();
    void centreCaptions();
    void holdSmallLayoutSize();

    QPointer<SerialLink> m_streamLink;
    EngineGauges *m_gauges = nullptr;
    QTimer m_timerUnload;
    StreamWatch m_watch;
    QString m_title;
    bool m_unloadReady = false;

    ui::SkinLabel *m_lblCaption = nullptr;
    ui::ShapeFrame *m_shape1 = nullptr;

    QPointer<Playback> m_playback;
    QString m_reviewTitle;
    UserChoices m_reviewUnits;
    SeekBar *m_seek = nullptr;
    ui::SkinLabel *m_playCaption = nullptr;
    ui::SkinLabel *m_speedCaption = nullptr;
};

} // namespace vortana::screens
