// What the engine screen hands the phone page after each frame: every gauge as it
// shows, and the car's readings when they are on.
#include "frmEngine.h"

#include "BarGauge.h"
#include "CarReadings.h"
#include "CarSession.h"
#include "EngineGauges.h"
#include "GaugeDescription.h"
#include "GaugeState.h"
#include "LiveBoard.h"
#include "SkinLabel.h"

#include <utility>

namespace vortana::screens {

namespace {

// "MAF (LH) - (Volts)" -> "MAF (LH)": the unit is the description's, in the units shown.
QString captionWithoutUnit(const char *caption)
{
    const QString text = QString::fromLatin1(caption);
    const qsizetype dash = text.indexOf(QLatin1String(" - "));
    return dash > 0 ? text.left(dash) : text;
}

LiveGauge liveGaugeOf(const GaugeState &state, int number, QString caption, QString unit,
                      qint64 readAtMs)
{
    LiveGauge gauge;
    gauge.number = number;
    gauge.caption = std::move(caption);
    gauge.unit = std::move(unit);
    gauge.text = state.Text();
    if (readAtMs >= 0 && gauge.text != kNoReadingText)
        gauge.value = state.Reading();
    gauge.level = state.level();
    gauge.fill = ui::BarGauge::fillFraction(state.Value(), state.Min(), state.Max());
    if (state.session().count > 0)
        gauge.peak = state.session().highest;
    if (const std::optional<qint32> peak = state.PeakValue())
        gauge.peakFill = ui::BarGauge::fillFraction(*peak, state.Min(), state.Max());
    gauge.readAtMs = readAtMs;
    return gauge;
}

} // namespace

void frmEngine::publishLive()
{
    LiveBoard *board = app().live;
    if (!board)
        return;
    auto frame = std::make_shared<LiveFrame>();
    const qint64 now = board->nowMs();
    frame->frameAtMs = now;
    // The title as fresh data shows it: a reader marks its own data stale.
    if (!m_titleMarked)
        frame->title = m_lblCaption->text();
    else
        frame->title =
            m_criticalGauges.isEmpty() ? m_title : criticalTitle(m_title, m_criticalGauges);
    frame->critical = m_criticalGauges;
    const UserChoices &units = m_playback ? m_reviewUnits : app().state.choices;
    frame->gauges.reserve(decode::EngineGauges::kCount);
    for (int n = 1; n <= decode::EngineGauges::kCount; ++n) {
        if (m_readSince[n - 1]) {
            m_readSince[n - 1] = false;
            m_readAt[n - 1] = now;
        }
        // Named once: the units stay as they are while the screen is open.
        auto &[caption, unit] = m_liveNames[n - 1];
        if (caption.isEmpty()) {
            const decode::GaugeDescription *description = decode::DescribeGauge(n);
            caption = captionWithoutUnit(description->caption);
            unit = description->unit(units);
        }
        frame->gauges.push_back(
            liveGaugeOf(*ProgressBar(n)->state(), n, caption, unit, m_readAt[n - 1]));
    }
    // The car's readings are computed from every frame, where its facts are set.
    if (m_car) {
        int number = 0;
        for (const car::CarReadingRow &row : car::kCarReadings) {
            const GaugeState *state = m_car->computer().state(row.reading);
            frame->car.push_back(liveGaugeOf(*state, ++number, row.caption(),
                                             row.description.unit(units),
                                             state->Reading() ? now : -1));
        }
    }
    board->publishFrame(std::move(frame));
}

} // namespace vortana::screens
