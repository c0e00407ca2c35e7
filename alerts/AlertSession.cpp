#include "AlertSession.h"

#include "AlertWords.h"
#include "EngineGauges.h"
#include "GaugeDescription.h"
#include "Speaker.h"

namespace vortana::alerts {

namespace {

QStringList gaugeWords(bool low)
{
    QStringList words;
    for (int gauge = 1; gauge <= EngineGauges::kCount; ++gauge)
        words << GaugeAlertWords(gauge, low);
    return words;
}

} // namespace

AlertSession::AlertSession(const AlertSettings &settings, Speaker *speaker,
                           std::function<void(const QString &)> line, const Capture &capture,
                           std::optional<double> shiftRpm)
    : m_settings(settings), m_speaker(speaker), m_line(std::move(line)), m_shiftRpm(shiftRpm),
      m_rules(gaugeWords(false), gaugeWords(true),
              settings.shift && shiftRpm ? QStringLiteral("shift") : QString())
{
    if (settings.capture)
        m_capture =
            std::make_unique<EventCapture>(capture.logsFolder, capture.sessionStart,
                                           capture.columns, capture.maxFolderBytes, capture.events);
}

void AlertSession::frame(double seconds, const EngineGauges &gauges)
{
    QString trigger;
    for (int gauge = 1; gauge <= EngineGauges::kCount; ++gauge) {
        const GaugeState *state = gauges.gauge(gauge);
        if (!state)
            continue;
        Reading &reading = m_readings[size_t(gauge - 1)];
        const Level before = reading.level;
        reading.level = state->level();
        const std::optional<double> shown = state->Reading();
        const std::optional<double> below = state->levels().criticalBelow;
        reading.low = reading.level == Level::Critical && shown && below && *shown < *below;
        if (reading.level == Level::Critical && before != Level::Critical && trigger.isEmpty())
            trigger = GaugeAlertWords(gauge, reading.low);
    }
    bool shiftLit = false;
    if (m_shiftRpm)
        if (const GaugeState *rpm = gauges.gauge(EngineSpeedGauge()); rpm && rpm->Reading())
            shiftLit = *rpm->Reading() >= *m_shiftRpm;
    if (m_capture)
        m_capture->addRow(seconds, gauges, trigger);
    handle(m_rules.frame(seconds, m_readings, shiftLit), seconds);
}

void AlertSession::tick(double seconds)
{
    if (m_capture)
        m_capture->tick(seconds);
    handle(m_rules.tick(seconds), seconds);
}

void AlertSession::handle(const AlertStep &step, double seconds)
{
    if (step.linkLost && m_capture)
        m_capture->addLoss(seconds, AlertRules::kLinkLost);
    if (m_capture)
        if (const std::optional<QString> failure = m_capture->takeFailure())
            m_line(*failure);
    if (!step.say || !m_settings.enabled)
        return;
    m_line(QStringLiteral("alert: ") + *step.say);
    if (m_speaker)
        m_speaker->say(*step.say);
}

} // namespace vortana::alerts
