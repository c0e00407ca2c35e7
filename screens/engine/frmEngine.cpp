#include "frmEngine.h"

#include "AppContext.h"
#include "BarGauge.h"
#include "ControlTags.h"
#include "EngineGaugeTable.h"
#include "EngineGauges.h"
#include "EngineLayout.h"
#include "ImageBox.h"
#include "ScreenParts.h"
#include "SerialLink.h"
#include "ShapeFrame.h"
#include "SkinLabel.h"
#include "SkinsAndColors.h"
#include "WireProtocol.h"

namespace vortana::screens {

namespace {
const QString kNotAvailable = QStringLiteral("N/A");
} // namespace

frmEngine::frmEngine(AppContext &app, SerialLink *streamLink, EngineGauges *gauges, QWidget *parent)
    : ui::Screen(app, Unit::Twips, parent), m_streamLink(streamLink), m_gauges(gauges)
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_timerUnload.setInterval(kUnloadDelayMs);
    m_timerUnload.setSingleShot(false);
    connect(&m_timerUnload, &QTimer::timeout, this, [this] {
        m_timerUnload.stop();
        m_unloadReady = true;
        close();
    });
    buildControls();
    connect(this, &ui::Screen::closed, this, &frmEngine::releaseGauges);
    connect(&m_watch, &StreamWatch::staleChanged, this, [this](bool stale) {
        // The readings stay as they were; only the title says they are old.
        if (stale)
            m_title = m_lblCaption->text();
        m_lblCaption->setText(stale ? noDataTitle(m_title) : m_title);
    });
}

QString frmEngine::noDataTitle(const QString &title)
{
    return title + QStringLiteral(" - NO DATA");
}

void frmEngine::watchStream()
{
    m_watch.start();
}

void frmEngine::frameArrived()
{
    m_watch.frameArrived();
}

frmEngine::~frmEngine()
{
    releaseGauges();
}

void frmEngine::buildControls()
{
    m_lblCaption =
        addChromeAndTitle(*this, QStringLiteral("ENGINE"), 765, 75, 8400, 900, 8670, 900);

    m_shape1 = addControl(new ui::ShapeFrame, QStringLiteral("Shape1"));
    m_shape1->setBorderWidth(2);
    placeTwips(m_shape1, 390, 480, 6720, 3390);

    for (int i = 0; i < int(kEngineGauges.size()); ++i) {
        const EngineGaugeRow &row = kEngineGauges[i];
        addLabel(*this, QStringLiteral("Label1"), i, QString::fromLatin1(row.caption),
                 row.captionLeft, row.captionTop, 8.25);
    }
    for (int i = 0; i < int(kEngineGauges.size()); ++i) {
        const EngineGaugeRow &row = kEngineGauges[i];
        auto *gauge = addControl(new ui::BarGauge, QStringLiteral("ProgressBar%1").arg(i + 1), -1,
                                 QStringLiteral("ProgressBar"));
        gauge->setMin(row.min);
        gauge->setMax(row.max);
        gauge->setValue(row.start);
        gauge->setText(kNotAvailable);
        gauge->setTextVisible(true);
        gauge->setFont(QFont(kDesignFont));
        ui::setFontPoints(gauge, 15.75);
        ui::setBackColor(gauge, Qt::white);
        ui::setForeColor(gauge, Qt::black);
        placeTwips(gauge, row.gaugeLeft, row.gaugeTop, kEngineGaugeWidth, kEngineGaugeHeight);
        if (m_gauges)
            m_gauges->set(i + 1, gauge->state());
    }

    const skin::ButtonPair close = skin::AddButtonPair(*this, 4, QStringLiteral("CLOSE"),
                                                       {3075, 3930, 1395, 345, 3510, 4005}, 8.25);
    skin::WireButtonPair(*this, close.image, close.caption, [this] { this->close(); });
    m_imgButton = close.image;
    m_lblButton = close.caption;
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
    skin::LayoutPass(*this, kEngineLayout);
}

void frmEngine::Load()
{
    AppState &s = app().state;
    SkinsAndColors::RunLoadSequence(app(), *this);

    ui::SkinLabel *speed = Label1(kSpeedCaption);
    if (s.choices.SpeedUnit == QLatin1String("MPH"))
        speed->setText(speed->text() + QStringLiteral(" - MPH"));
    else if (s.choices.SpeedUnit == QLatin1String("KPH"))
        speed->setText(speed->text() + QStringLiteral(" - KPH"));

    QString suffix;
    if (s.choices.TemperatureUnit == QLatin1String("F"))
        suffix = QStringLiteral(" - {F}");
    else if (s.choices.TemperatureUnit == QLatin1String("C"))
        suffix = QStringLiteral(" - {C}");
    if (!suffix.isEmpty()) {
        for (const int index : kTemperatureCaptions)
            Label1(index)->setText(Label1(index)->text() + suffix);
    }

    // The small layout is fixed whatever its file says; 4505, not the design 4500.
    if (s.skin.FormResolution == QLatin1String("500x300")) {
        setFormWidthTwips(7500);
        setFormHeightTwips(4505);
    }
}

bool frmEngine::QueryUnload()
{
    // Every request first stops the stream, so the unit falls silent at once;
    // a stream ended on purpose is not marked as lost.
    m_watch.stop();
    if (m_streamLink && m_streamLink->isOpen()) {
        m_streamLink->sendByte(NISSANRequestReceive::kStopByte);
        m_streamLink->discard();
        m_streamLink->close();
    }
    if (m_unloadReady) {
        m_unloadReady = false;
        return true;
    }
    // The last readings stay in view while the line settles.
    m_timerUnload.start();
    return false;
}

void frmEngine::releaseGauges()
{
    // A frame still being decoded must find no gauge to write.
    if (!m_gauges)
        return;
    for (int n = 1; n <= EngineGauges::kCount; ++n) {
        if (ui::BarGauge *g = ProgressBar(n); g && m_gauges->gauge(n) == g->state())
            m_gauges->set(n, nullptr);
    }
}

} // namespace vortana::screens
