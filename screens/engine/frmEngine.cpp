/*
 * Shows twenty gauges whose states are written through slots, by the stream or by a recorded drive
 * being played. The constructor builds the controls and fills the slots; makeReview and then
 * makeCarReview choose the mode, and Load comes after them because it settles the car page, the
 * units and the levels from that choice. Then signals do the work: level changes reach the title
 * and the flashing, engine speed reaches the shift border, and playback changes reach the play
 * bar. A close is refused until a timer has run, and closing empties the slots.
 */
#include "frmEngine.h"

#include "AppContext.h"
#include "BarGauge.h"
#include "CarFacts.h"
#include "CarPage.h"
#include "CarSession.h"
#include "ControlTags.h"
#include "DesignUnits.h"
#include "EngineGaugeTable.h"
#include "EngineGauges.h"
#include "EngineLayout.h"
#include "GaugeDescription.h"
#include "GaugeLevelsFile.h"
#include "GaugeState.h"
#include "LayoutPass.h"
#include "Playback.h"
#include "ReviewLayout.h"
#include "ScreenKit.h"
#include "SeekBar.h"
#include "SerialLink.h"
#include "ShapeFrame.h"
#include "SkinLabel.h"
#include "SkinnedButtons.h"
#include "SkinsAndColors.h"
#include "WireProtocol.h"

#include <QLabel>
#include <QPainter>

#include <utility>

namespace vortana::screens {

namespace {

// Told apart from the amber and red of the levels at a glance.
const QColor kShiftLightColor(0x20, 0x90, 0xff);

constexpr double kGaugeWidth = 1410;
constexpr double kGaugeHeight = 405;

// The gauges run in four columns of five, top to bottom. Label1 counts from 0 and ProgressBar from
// 1, so Label1 5 belongs to ProgressBar6, and each caption stands 195 twips above its gauge, as
// 555 and 750 in the top row.
constexpr DesignPlace kDesign[] = {
    {"lblCaption", -1, 765, 75},
    kMinimizeBoxPlace,
    kCloseBoxPlace,
    {"Shape1", -1, 390, 480, 6720, 3390},
    {"Label1", 0, 495, 555},
    {"Label1", 1, 495, 1200},
    {"Label1", 2, 495, 1860},
    {"Label1", 3, 495, 2505},
    {"Label1", 4, 495, 3165},
    {"Label1", 5, 2175, 555},
    {"Label1", 6, 2175, 1200},
    {"Label1", 7, 2175, 1860},
    {"Label1", 8, 2175, 2505},
    {"Label1", 9, 2180, 3165},
    {"Label1", 10, 3870, 555},
    {"Label1", 11, 3865, 1200},
    {"Label1", 12, 3865, 1860},
    {"Label1", 13, 3865, 2505},
    {"Label1", 14, 3865, 3165},
    {"Label1", 15, 5550, 555},
    {"Label1", 16, 5550, 1200},
    {"Label1", 17, 5550, 1860},
    {"Label1", 18, 5550, 2505},
    {"Label1", 19, 5550, 3165},
    {"ProgressBar1", -1, 495, 750, kGaugeWidth, kGaugeHeight},
    {"ProgressBar2", -1, 495, 1395, kGaugeWidth, kGaugeHeight},
    {"ProgressBar3", -1, 495, 2055, kGaugeWidth, kGaugeHeight},
    {"ProgressBar4", -1, 495, 2700, kGaugeWidth, kGaugeHeight},
    {"ProgressBar5", -1, 495, 3360, kGaugeWidth, kGaugeHeight},
    {"ProgressBar6", -1, 2180, 750, kGaugeWidth, kGaugeHeight},
    {"ProgressBar7", -1, 2180, 1395, kGaugeWidth, kGaugeHeight},
    {"ProgressBar8", -1, 2180, 2055, kGaugeWidth, kGaugeHeight},
    {"ProgressBar9", -1, 2180, 2700, kGaugeWidth, kGaugeHeight},
    {"ProgressBar10", -1, 2180, 3360, kGaugeWidth, kGaugeHeight},
    {"ProgressBar11", -1, 3865, 750, kGaugeWidth, kGaugeHeight},
    {"ProgressBar12", -1, 3865, 1395, kGaugeWidth, kGaugeHeight},
    {"ProgressBar13", -1, 3865, 2055, kGaugeWidth, kGaugeHeight},
    {"ProgressBar14", -1, 3865, 2700, kGaugeWidth, kGaugeHeight},
    {"ProgressBar15", -1, 3865, 3360, kGaugeWidth, kGaugeHeight},
    {"ProgressBar16", -1, 5550, 750, kGaugeWidth, kGaugeHeight},
    {"ProgressBar17", -1, 5550, 1395, kGaugeWidth, kGaugeHeight},
    {"ProgressBar18", -1, 5550, 2055, kGaugeWidth, kGaugeHeight},
    {"ProgressBar19", -1, 5550, 2700, kGaugeWidth, kGaugeHeight},
    {"ProgressBar20", -1, 5550, 3360, kGaugeWidth, kGaugeHeight},
    {"imgButtons", 4, 3075, 3930, kButtonWidth, kButtonHeight},
    {"lblButtons", 4, 3510, 4005},
};

QString speedText(int speed)
{
    return QStringLiteral("\u00D7%1").arg(speed);
}

} // namespace

frmEngine::frmEngine(AppContext &app, link::SerialLink *streamLink, decode::EngineGauges *gauges,
                     QWidget *parent)
    : ui::Screen(app, Unit::Twips, parent), m_streamLink(streamLink), m_gauges(gauges)
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_timerUnload.setInterval(kUnloadDelayMs);
    // The timer would repeat, so its handler stops it first. m_unloadReady is set before close()
    // because QueryUnload reads it to let that request through.
    m_timerUnload.setSingleShot(false);
    connect(&m_timerUnload, &QTimer::timeout, this, [this] {
        m_timerUnload.stop();
        m_unloadReady = true;
        close();
    });
    buildControls();
    // Deletion on close is deferred to the event loop, so the slots are emptied at the closed
    // signal and not left until the destructor.
    connect(this, &ui::Screen::closed, this, &frmEngine::releaseGauges);
    // The readings stay as they were; only the title says they are old.
    connect(&m_watch, &StreamWatch::staleChanged, this, &frmEngine::refreshTitle);
    m_flash.setInterval(kFlashPhaseMs);
    connect(&m_flash, &QTimer::timeout, this, &frmEngine::flashStep);
    m_statsTimer.setSingleShot(true);
    m_statsTimer.setInterval(kStatsShownMs);
    connect(&m_statsTimer, &QTimer::timeout, this, [this] { m_stats->hide(); });
}

QString frmEngine::noDataTitle(const QString &title)
{
    return title + QStringLiteral(" - NO DATA");
}

QString frmEngine::criticalTitle(const QString &title, const QStringList &gauges)
{
    return title + QStringLiteral(" - ") + gauges.join(QStringLiteral(", ")) +
           QStringLiteral(" CRITICAL");
}

// Gauge numbers start at 1 and the table at 0, so 0 or a number past the table reads outside it.
// The caption is cut at its first " - "; without one, or with one at the very start, it is kept
// whole rather than shortened to nothing.
QString frmEngine::shortName(int gauge)
{
    const QString caption = QString::fromLatin1(decode::kEngineGauges[gauge - 1].caption);
    const qsizetype dash = caption.indexOf(QLatin1String(" - "));
    return dash > 0 ? caption.left(dash) : caption;
}

// Rebuilds the whole title from m_title and the current marks each time, so marks do not pile up.
// A critical gauge on a silent stream gives "ENGINE - COOLANT CRITICAL - NO DATA", and when the
// last mark goes the plain title comes back.
void frmEngine::refreshTitle()
{
    const bool stale = m_watch.stale();
    const bool marked = stale || !m_criticalGauges.isEmpty();
    // The label holds the plain title only until a mark is written, so it is saved at that change
    // and not while a mark stands.
    if (marked && !m_titleMarked)
        m_title = m_lblCaption->text();
    m_titleMarked = marked;
    QString title = m_title;
    if (!m_criticalGauges.isEmpty())
        title = criticalTitle(title, m_criticalGauges);
    if (stale)
        title = noDataTitle(title);
    if (marked || m_lblCaption->text() != title)
        m_lblCaption->setText(title);
}

// A level change recounts all gauges instead of adding or dropping one name, so the list stays in
// gauge order however the changes arrive. The car's readings follow the gauges.
void frmEngine::levelsMoved()
{
    QStringList critical;
    for (int n = 1; n <= decode::EngineGauges::kCount; ++n) {
        if (ProgressBar(n)->state()->level() == Level::Critical)
            critical << shortName(n);
    }
    if (m_car) {
        for (const car::CarReadingRow &row : car::kCarReadings) {
            // The name loses its unit: "COOLANT (C)" would become COOLANT, and a name that a gauge
            // has already put in the list is not repeated.
            const QString name = row.caption().section(QStringLiteral(" ("), 0, 0);
            if (m_car->computer().state(row.reading)->level() == Level::Critical &&
                !critical.contains(name))
                critical << name;
        }
    }
    if (critical != m_criticalGauges) {
        m_criticalGauges = critical;
        refreshTitle();
    }
    followFlashing();
}

// Runs for each reading noted on the engine speed gauge, but goes on only when the light must
// change. The threshold counts as reached: with 6500 set, 6500 lights it and 6499 puts it out. No
// threshold or no reading means off.
void frmEngine::shiftReading()
{
    const std::optional<double> rpm = ProgressBar(decode::EngineSpeedGauge())->state()->Reading();
    const bool active = m_shiftRpm && rpm && *rpm >= *m_shiftRpm;
    if (active == m_shiftActive)
        return;
    m_shiftActive = active;
    followFlashing();
}

// One timer serves both the critical levels and the shift light, so it stops only when neither
// wants it. flashStep also comes here to pass on the flipped phase, while the timer runs on.
void frmEngine::followFlashing()
{
    const bool wanted = m_shiftActive || !m_criticalGauges.isEmpty();
    if (wanted && !m_flash.isActive()) {
        m_flashOn = true;
        m_flash.start();
    } else if (!wanted && m_flash.isActive()) {
        m_flash.stop();
        // Ending in the dark half must not leave the gauges in it, so the phase goes back to lit
        // before it is handed on.
        m_flashOn = true;
    }
    // What starts or ends shows at once, in the lit phase.
    for (int n = 1; n <= decode::EngineGauges::kCount; ++n)
        ProgressBar(n)->setFlashPhase(m_flashOn);
    if (m_carPage)
        m_carPage->dutyGauge()->setFlashPhase(m_flashOn);
    // Painted, not shown and hidden: a widget shown or hidden asks the
    // display where the pointer is, and waits for its answer.
    const bool lit = m_shiftActive && m_flashOn;
    if (lit != m_shiftLit) {
        m_shiftLit = lit;
        for (const QRect &piece : m_shiftBorder)
            update(piece);
    }
}

void frmEngine::paintOver(QPainter &painter, const QRect &piece)
{
    if (!m_shiftLit)
        return;
    for (const QRect &border : m_shiftBorder) {
        const QRect lit = border & piece;
        if (!lit.isEmpty())
            painter.fillRect(lit, kShiftLightColor);
    }
}

void frmEngine::flashStep()
{
    m_flashOn = !m_flashOn;
    followFlashing();
}

void frmEngine::placeShiftBorder()
{
    // About a fiftieth of the screen's height: seen from the corner of the eye,
    // leaving every gauge and caption clear.
    const int w = qMax(4, height() / 50);
    const QRect r = rect();
    for (const QRect &piece : m_shiftBorder)
        update(piece);
    // The sides start below the top bar and end above the bottom one, so the corners are not
    // covered twice. A screen of 500 by 300 gives w = max(4, 6) = 6, bars of 500 by 6 and sides of
    // 6 by 288.
    m_shiftBorder = {QRect(0, 0, r.width(), w), QRect(0, r.height() - w, r.width(), w),
                     QRect(0, w, w, r.height() - 2 * w),
                     QRect(r.width() - w, w, w, r.height() - 2 * w)};
    for (const QRect &piece : m_shiftBorder)
        update(piece);
}

void frmEngine::watchStream()
{
    m_watch.start();
}

void frmEngine::frameArrived()
{
    m_watch.frameArrived();
    // With the car's readings on, the frame is whole once the car has taken it.
    if (!m_car)
        publishLive();
}

// A screen destroyed without a close still has its states in the slots. After a close this second
// run finds none of its own there and changes nothing. The slots object must still exist at this
// point.
frmEngine::~frmEngine()
{
    releaseGauges();
}

void frmEngine::buildControls()
{
    m_lblCaption = AddChromeAndTitle(*this, QStringLiteral("ENGINE"));

    m_shape1 = addControl(new ui::ShapeFrame, QStringLiteral("Shape1"));
    m_shape1->setBorderWidth(2);

    for (int i = 0; i < int(decode::kEngineGauges.size()); ++i)
        AddLabel(*this, QStringLiteral("Label1"), i,
                 QString::fromLatin1(decode::kEngineGauges[i].caption), 8.25);
    for (int i = 0; i < int(decode::kEngineGauges.size()); ++i) {
        const decode::EngineGaugeRow &row = decode::kEngineGauges[i];
        auto *gauge = AddBarGauge(*this, QStringLiteral("ProgressBar%1").arg(i + 1), row.min,
                                  row.max, row.start, kNoReadingText);
        if (m_gauges)
            m_gauges->set(i + 1, gauge->state());
        const int number = i + 1;
        connect(gauge->state(), &GaugeState::levelChanged, this, &frmEngine::levelsMoved);
        // Peak hold is read in Load, after these connections are made, so the handlers test it at
        // each tap and press.
        connect(gauge, &ui::BarGauge::tapped, this, [this, number] {
            if (m_peakHold)
                showStats(number, statsText(number));
        });
        connect(gauge, &ui::BarGauge::longPressed, this, [this, number] {
            if (!m_peakHold)
                return;
            ProgressBar(number)->state()->resetSession();
            showStats(number, QStringLiteral("RESET"));
        });
    }
    connect(ProgressBar(decode::EngineSpeedGauge())->state(), &GaugeState::readingNoted, this,
            &frmEngine::shiftReading);
    m_readAt.fill(-1);
    if (app().live) {
        for (int n = 1; n <= decode::EngineGauges::kCount; ++n)
            connect(ProgressBar(n)->state(), &GaugeState::readingNoted, this,
                    [this, n] { m_readSince[n - 1] = true; });
    }

    m_stats = new QLabel(this);
    m_stats->setAlignment(Qt::AlignCenter);
    m_stats->setAutoFillBackground(true);
    m_stats->setFrameShape(QFrame::Box);
    m_stats->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_stats->hide();

    const skin::ButtonPair close = skin::AddButtonPair(*this, 4, QStringLiteral("CLOSE"), 8.25);
    skin::WireButtonPair(*this, close.image, close.caption, [this] { this->close(); });

    PlaceDesign(*this, kDesign);
}

ui::BarGauge *frmEngine::ProgressBar(int number) const
{
    return controlAs<ui::BarGauge>(QStringLiteral("ProgressBar%1").arg(number));
}

ui::SkinLabel *frmEngine::Label1(int index) const
{
    return controlAs<ui::SkinLabel>(QStringLiteral("Label1"), index);
}

void frmEngine::LoadINISettings()
{
    skin::LayoutPass(*this, layoutkeys::kEngineLayout);
    skin::LayoutPass(*this, layoutkeys::kEngineReadingLayout);
    // The play bar and the CAR button stand where their keys' design values put them
    // before their keys are read, at every pass: a skin without the keys shows them
    // as the default skins do, and the CAR button's cut of the seek bar below is
    // taken from the bar's whole width, not from what the last pass left of it.
    if (m_playback) {
        skin::ApplyDesign(*this, layoutkeys::kReviewBarLayout, layoutkeys::kReviewBarDesign);
        skin::RunLayoutPass(*this, layoutkeys::kReviewBarLayout);
    }
    if (m_carPage) {
        m_carPage->placeButton();
        m_carPage->layOut();
    }
    // Runs last, since it divides up the places that the passes above have given to the seek bar
    // and the button.
    if (m_carPage && m_seek)
        placeCarButtonInReview();
}

void frmEngine::placeCarButtonInReview()
{
    // The play bar holds the place right of CLOSE: the CAR button takes the seek
    // bar's far end, a third of it at most, and the seek bar keeps the rest.
    QWidget *image = control(QStringLiteral("imgButtons"), CarPage::kCarButton);
    if (!image)
        return;
    const QRect seek = m_seek->geometry();
    const int gap = qMax(4, seek.height() / 4);
    // A seek bar at x 200, 300 wide and 20 high, with a button 80 wide, gives a gap of 5 and a
    // width of min(80, 100) = 80. The seek bar keeps 215 and ends before 415; the button runs from
    // 420 to the old far edge at 500.
    const int width = qMin(image->width(), seek.width() / 3);
    m_seek->setGeometry(seek.x(), seek.y(), seek.width() - width - gap, seek.height());
    // seek is a copy taken before the bar was narrowed, so its right edge is still the old one.
    image->setGeometry(seek.right() + 1 - width, image->y(), width, image->height());
    CentreButtonCaption(*this, CarPage::kCarButton);
}

void frmEngine::makeCarReview()
{
    m_carReview = m_playback != nullptr;
}

// Passing null takes the car away: frameArrived then publishes again, and levelsMoved drops the
// car's names from the title.
void frmEngine::showCar(car::CarSession *session)
{
    if (m_car)
        disconnect(m_car, nullptr, this, nullptr);
    m_car = session;
    if (session && app().live)
        connect(session, &car::CarSession::frameTaken, this, &frmEngine::publishLive);
    if (session) {
        for (const car::CarReadingRow &row : car::kCarReadings)
            connect(session->computer().state(row.reading), &GaugeState::levelChanged, this,
                    &frmEngine::levelsMoved);
    }
    if (m_carPage)
        m_carPage->attach(session);
    // The new session may already stand at a critical level, and no level change would report
    // that.
    levelsMoved();
}

QString frmEngine::reviewTitle(const QString &driveName)
{
    return QStringLiteral("REVIEW - ") + driveName;
}

void frmEngine::makeReview(const QString &driveName, Playback *playback, const UserChoices &units)
{
    // With a playback already set, going on would add the play bar's controls a second time under
    // the same names.
    if (m_playback || !playback)
        return;
    m_playback = playback;
    m_reviewUnits = units;
    m_reviewTitle = reviewTitle(driveName);
    const double captionPoints =
        layoutkeys::DesignPoints(layoutkeys::kReviewBarDesign, "lblButtons");
    const skin::ButtonPair play =
        skin::AddButtonPair(*this, 5, QStringLiteral("PLAY"), captionPoints);
    skin::WireButtonPair(*this, play.image, play.caption, [this] {
        if (m_playback)
            m_playback->togglePlaying();
    });
    const skin::ButtonPair speed = skin::AddButtonPair(*this, 6, speedText(1), captionPoints);
    skin::WireButtonPair(*this, speed.image, speed.caption, [this] {
        if (m_playback)
            m_playback->nextSpeed();
    });
    m_playCaption = play.caption;
    m_speedCaption = speed.caption;
    m_seek =
        addControl(new SeekBar, QStringLiteral("picSeek"), -1, QStringLiteral("nocolorchange"));
    connect(m_seek, &SeekBar::seekRequested, this, [this](double fraction) {
        if (m_playback)
            m_playback->seekFraction(fraction);
    });
    connect(playback, &Playback::changed, this, &frmEngine::showPlayback);
    // A review is live to the phone page while it plays; paused, it goes stale.
    connect(playback, &Playback::changed, this, [this] {
        if (m_playback && m_playback->playing())
            publishLive();
    });
    // Placed by the layout pass, from the bar's design values up.
}

void frmEngine::showPlayback()
{
    if (!m_playback || !m_seek)
        return;
    m_playCaption->setText(m_playback->playing() ? QStringLiteral("PAUSE")
                                                 : QStringLiteral("PLAY"));
    m_speedCaption->setText(speedText(m_playback->speed()));
    // Both values are counted from the start of the drive: one running from 1000 to 5000 and now
    // at 3000 gives 2000 of 4000, the middle of the bar.
    m_seek->setPosition(m_playback->position() - m_playback->start(),
                        m_playback->end() - m_playback->start());
    centreCaptions();
}

void frmEngine::centreCaptions()
{
    CentreButtonCaption(*this, 5);
    CentreButtonCaption(*this, 6);
}

void frmEngine::LayOutAgain()
{
    LoadINISettings();
    // The size rule follows the pass because the layout file may set a form size of its own, which
    // the rule must override.
    holdSmallLayoutSize();
    if (m_playback)
        centreCaptions();
}

void frmEngine::holdSmallLayoutSize()
{
    // The small layout is fixed whatever its file says; 4505, not the design 4500.
    if (app().state.skin.FormResolution == QLatin1String("500x300")) {
        setFormWidthTwips(7500);
        setFormHeightTwips(4505);
    }
}

void frmEngine::Load()
{
    AppState &s = app().state;
    // A review plays what was logged; the car page follows a live stream.
    if (!m_carPage && (m_playback ? m_carReview : car::ReadCarFacts(s.skin.LocalIniPath).enabled)) {
        // Made before RunLoadSequence so that its layout passes already place the page and its
        // button.
        m_carPage = new CarPage(*this);
        // Its design stands in the gauges' frame as designed; its button is placed with
        // the layout.
        const QRect frame = m_shape1->geometry();
        constexpr double t = layoutkeys::kTwipsPerPixel;
        m_carPage->placeDesign(frame.x() * t, frame.y() * t, frame.width() * t, frame.height() * t);
    }
    SkinsAndColors::RunLoadSequence(app(), *this);

    // A review's numbers are in the units they were recorded in.
    const UserChoices &units = m_playback ? m_reviewUnits : s.choices;
    for (const decode::GaugeDescription &gauge : decode::GaugeDescriptions()) {
        ui::SkinLabel *caption = Label1(gauge.number - 1);
        caption->setText(caption->text() + gauge.captionUnit(units));
    }

    // The levels must be in the unit the gauges show, so a review takes the recorded temperature
    // unit here and not the present choice.
    const LevelTable levels =
        decode::ReadGaugeLevels(s.skin.LocalIniPath, units.TemperatureUnit == QLatin1String("F"));
    for (int n = 1; n <= int(levels.size()); ++n)
        ProgressBar(n)->state()->setLevels(levels[n - 1]);
    m_shiftRpm = ReadShiftLightRpm(s.skin.LocalIniPath);
    m_peakHold = ReadPeakHold(s.skin.LocalIniPath);
    for (int n = 1; n <= decode::EngineGauges::kCount; ++n)
        ProgressBar(n)->setPeakHold(m_peakHold);

    holdSmallLayoutSize();
    placeShiftBorder();
    if (m_carPage)
        m_carPage->restoreShown();
    if (m_playback) {
        // Set after the load sequence so that a title given by the layout does not replace the
        // drive's name.
        m_lblCaption->setText(m_reviewTitle);
        m_speedCaption->setFont(m_playCaption->font());
        const ColorValues &c = s.colors;
        m_seek->setColors(ui::ColorFromPacked(c.ListBoxBackColor),
                          ui::ColorFromPacked(c.TitleColor), ui::ColorFromPacked(c.LabelForeColor));
        m_playback->seek(m_playback->start());
        showPlayback();
    }
}

void frmEngine::resizeEvent(QResizeEvent *event)
{
    ui::Screen::resizeEvent(event);
    placeShiftBorder();
}

// Closing needs two rounds. A request at 0 ms starts the timer and is refused, one at 150 ms is
// refused too, and the timer's own close() at 200 ms finds m_unloadReady set and is let through.
bool frmEngine::QueryUnload()
{
    // Every request first stops the stream, so the unit falls silent at once;
    // a stream ended on purpose is not marked as lost.
    m_watch.stop();
    if (m_streamLink && m_streamLink->isOpen()) {
        // The stop byte must go out while the link is still open. A later request finds it closed
        // and sends nothing.
        m_streamLink->sendByte(NISSANRequestReceive::kStopByte);
        m_streamLink->discard();
        m_streamLink->close();
    }
    if (m_unloadReady) {
        m_unloadReady = false;
        return true;
    }
    // The last readings stay in view while the line settles. The delay counts
    // from the first request: a later one must not put the close off again.
    if (!m_timerUnload.isActive())
        m_timerUnload.start();
    return false;
}

void frmEngine::releaseGauges()
{
    // A frame still being decoded must find no gauge to write.
    if (!m_gauges)
        return;
    for (int n = 1; n <= decode::EngineGauges::kCount; ++n) {
        // Only a slot that still holds this screen's state is emptied, so a newer screen that has
        // filled the same slots keeps its gauges. The lookup may give null, hence the test on g.
        if (ui::BarGauge *g = ProgressBar(n); g && m_gauges->gauge(n) == g->state())
            m_gauges->set(n, nullptr);
    }
}

} // namespace vortana::screens
