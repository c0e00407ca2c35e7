#pragma once

#include "AppState.h"
#include "Playback.h"
#include "Screen.h"
#include "StreamWatch.h"

#include <QPointer>

#include "CarSession.h"
#include <QTimer>

#include <array>
#include <optional>
#include <utility>

class QLabel;

namespace vortana::decode {
struct EngineGauges;
} // namespace vortana::decode

namespace vortana::link {
class SerialLink;
} // namespace vortana::link

namespace vortana::ui {
class BarGauge;
class ImageBox;
class ShapeFrame;
class SkinLabel;
} // namespace vortana::ui

namespace vortana::car {
class CarSession;
}

namespace vortana::screens {

class CarPage;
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
    frmEngine(AppContext &app, link::SerialLink *streamLink, decode::EngineGauges *gauges,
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
    // What the screen shows now, for the phone page (when the program serves one).
    void publishLive();
    bool showsNoData() const { return m_watch.stale(); }
    static QString noDataTitle(const QString &title);
    // The title while gauges stand at a critical level: "ENGINE - COOLANT CRITICAL".
    static QString criticalTitle(const QString &title, const QStringList &gauges);
    // A gauge's name in the title: its caption without the unit ("BATT").
    static QString shortName(int gauge);

    // Critical levels and the shift light flash at about 2 Hz: each phase lasts this long.
    static constexpr int kFlashPhaseMs = 250;
    // A tap's lowest, average and highest stay in view this long.
    static constexpr int kStatsShownMs = 4000;
    bool flashing() const { return m_flash.isActive(); }
    bool shiftLightOn() const { return m_shiftActive; }
    // The border the shift light lights, top, bottom, left, right, painted
    // by the screen over its background while lit.
    const std::array<QRect, 4> &shiftBorder() const { return m_shiftBorder; }
    bool shiftBorderLit() const { return m_shiftLit; }
    QLabel *statsLabel() const { return m_stats; }
    // "LO 80 AV 95 HI 115 C", in the gauge's decimals and unit.
    QString statsText(int gauge) const;

    // A recorded drive played on these gauges instead of the stream: the title
    // says it is a review and of which drive, and a play bar (play and pause,
    // x1/x4/x16, a seek bar moved by touch) sits beside CLOSE. No port is
    // touched. Call before Load; the playback is the caller's and outlives it.
    // units are the drive's, for the captions' suffixes.
    void makeReview(const QString &driveName, Playback *playback, const UserChoices &units);
    static QString reviewTitle(const QString &driveName);
    bool isReview() const { return m_playback != nullptr; }

    // The car page and its CAR button, there when Local.Ini turns the car's
    // readings on (never in a review); null otherwise.
    CarPage *carPage() const { return m_carPage; }
    // The session whose computed readings the car page shows.
    void showCar(car::CarSession *session);
    // A review of a drive whose log holds the car's columns has the car page
    // too, showing them as they were logged. Call before Load, after makeReview.
    void makeCarReview();
    SeekBar *seekBar() const { return m_seek; }
    ui::SkinLabel *playCaption() const { return m_playCaption; }
    ui::SkinLabel *speedCaption() const { return m_speedCaption; }

protected:
    bool QueryUnload() override;
    void resizeEvent(QResizeEvent *event) override;
    void paintOver(QPainter &painter, const QRect &piece) override;

private:
    void buildControls();
    void releaseGauges();
    void refreshTitle();
    void levelsMoved();
    void shiftReading();
    void flashStep();
    void followFlashing();
    void showStats(int gauge, const QString &text);
    void placeShiftBorder();
    void showPlayback();
    void centreCaptions();
    void placeCarButtonInReview();
    void holdSmallLayoutSize();

    QPointer<link::SerialLink> m_streamLink;
    decode::EngineGauges *m_gauges = nullptr;
    QTimer m_timerUnload;
    StreamWatch m_watch;
    QString m_title; // as the layout gave it, before any mark
    bool m_titleMarked = false;
    QStringList m_criticalGauges;
    bool m_unloadReady = false;
    QTimer m_flash;
    bool m_flashOn = true;
    std::optional<double> m_shiftRpm;
    bool m_peakHold = false; // [Gauges] PeakHold: the peak marks and the tap's figures
    bool m_shiftActive = false;
    std::array<QRect, 4> m_shiftBorder{};
    bool m_shiftLit = false;
    QLabel *m_stats = nullptr;
    QTimer m_statsTimer;

    ui::SkinLabel *m_lblCaption = nullptr;
    ui::ShapeFrame *m_shape1 = nullptr;

    CarPage *m_carPage = nullptr;
    bool m_carReview = false;
    QPointer<car::CarSession> m_car;
    QPointer<Playback> m_playback;
    QString m_reviewTitle;
    UserChoices m_reviewUnits;
    SeekBar *m_seek = nullptr;
    ui::SkinLabel *m_playCaption = nullptr;
    ui::SkinLabel *m_speedCaption = nullptr;
    // LiveBoard::nowMs() of each gauge's last reading, -1 before any; kept only
    // while the phone page is on.
    std::array<qint64, 20> m_readAt{};
    bool m_readSince[20] = {};
    std::array<std::pair<QString, QString>, 20> m_liveNames; // caption and unit
};

} // namespace vortana::screens
